/*
 * Finds the eject module once per process, first beside the executable and then in the install
 * library folder, and makes services with its entry point. A load failure is written to the
 * diagnostic log once, and later calls return no service without trying again.
 */
#include "platform/qt/UDisksService.h"

#include <dlfcn.h>

#include "platform/DiagnosticLog.h"
#include "platform/ProgramData.h"

#ifndef TW_INSTALL_LIBDIR
// Used when the build names no library folder of its own.
#define TW_INSTALL_LIBDIR "/usr/local/lib/tailwright"
#endif

namespace tw {
namespace {

// The module's entry point, loaded once; null when the module cannot be loaded.
UDisksEntryPoint EntryPoint() {
    // The static lambda runs on the first call only; its result is kept even when it is null, so a
    // failed load is never retried.
    static UDisksEntryPoint entry = [] {
        std::string why;
        const fs::path beside = ExecutableFolder();
        for (const fs::path& folder : {beside, fs::path(TW_INSTALL_LIBDIR)}) {
            if (folder.empty()) continue;
            const fs::path module = folder / kUDisksModule;
            std::error_code error;
            if (!fs::is_regular_file(module, error)) continue;
            // Kept for the rest of the process: D-Bus keeps threads and state of its own.
            void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* text = dlerror();
                why = text ? text : module.native();
                // A file that is found but cannot be loaded, or that lacks the entry point, ends
                // the search; the other folder is not tried.
                break;
            }
            if (auto entry = reinterpret_cast<UDisksEntryPoint>(dlsym(handle, kUDisksEntryPoint))) return entry;
            why = module.native() + " has no " + kUDisksEntryPoint;
            break;
        }
        // The reason is still empty only when neither folder held a regular file under the
        // module's name.
        if (why.empty())
            why = std::string(kUDisksModule) + " is neither beside the program nor in " + TW_INSTALL_LIBDIR;
        WriteDiagnostic("The eject service cannot be loaded: " + why + "\n");
        return UDisksEntryPoint{nullptr};
    }();
    return entry;
}

}  // namespace

std::unique_ptr<UDisksService> LoadUDisksService(const char* busAddress) {
    UDisksEntryPoint entry = EntryPoint();
    // When the entry point returns null, the result is an empty pointer, which the ejector treats
    // as an eject that always fails.
    return std::unique_ptr<UDisksService>(entry ? entry(busAddress) : nullptr);
}

}  // namespace tw
