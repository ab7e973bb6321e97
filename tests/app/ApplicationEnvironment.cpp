// The widget tests share one QApplication for the whole test program (on the offscreen platform
// that CTest selects), made before the first test and destroyed after the last: it must go before
// the process's exit handlers run, as Qt's own global objects, which its children still use as
// they go, are gone by then.
#include <memory>

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class ApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[10] = "tests_app";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

const auto* const environment = testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
