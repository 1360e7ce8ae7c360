#include "DriverLeaks.h"

#if defined(__SANITIZE_ADDRESS__)
#define VARNELLE_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNELLE_LEAK_CHECKS 1
#endif
#endif

#ifdef VARNELLE_LEAK_CHECKS
#include <dlfcn.h>
#include <link.h>

#include <cstring>

// Read by the leak checker at start (the same driver libraries as the test
// suppressions in tests/lsan.supp).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n";
}
#endif

namespace varnelle::desktop {

#ifdef VARNELLE_LEAK_CHECKS
namespace {

bool isDriverLibrary(const char* path) {
    return std::strstr(path, "_dri.so") || std::strstr(path, "libEGL_mesa") ||
           std::strstr(path, "libgallium");
}

int pinLibrary(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name && isDriverLibrary(info->dlpi_name)) {
        // Loaded already; RTLD_NODELETE keeps it mapped after the driver's own dlclose.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void keepGLDriverLoaded() { dl_iterate_phdr(pinLibrary, nullptr); }
#else
void keepGLDriverLoaded() {}
#endif

}  // namespace varnelle::desktop
