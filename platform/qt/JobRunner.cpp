#include "platform/qt/JobRunner.h"

#include <algorithm>

namespace tw {

JobRunner::JobRunner() = default;

JobRunner::~JobRunner() {
    for (QThread* thread : running_) {
        thread->wait();
        delete thread;
    }
}

void JobRunner::Run(std::function<void()> work, std::function<void()> finished) {
    QThread* thread = QThread::create(std::move(work));
    running_.push_back(thread);
    // Delivered through the owner's event loop, since the context lives on the owner's thread.
    QObject::connect(thread, &QThread::finished, &context_, [this, thread, finished = std::move(finished)] {
        thread->wait();
        std::erase(running_, thread);
        delete thread;
        finished();
    });
    thread->start();
}

void JobRunner::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}

}  // namespace tw
