// The desktop program `varnelle`: reads the command line and runs the host.
#include <cstdio>
#include <string>

#include "DesktopHost.h"
#include "HostChecks.h"
#include "HostOptions.h"

int main(int argc, char** argv) {
    using namespace varnelle::desktop;
    HostOptionsResult parsed = parseHostOptions(argc, argv);
    // An error wins over a help request: a bad command line ends with 2 even when showHelp is set.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "varnelle: %s\n%s", parsed.error.c_str(), hostUsage());
        return 2;
    }
    // Help ends the program before the file arguments are checked, so a bad file does not keep the
    // usage text from showing.
    if (parsed.options.showHelp) {
        std::printf("%s", hostUsage());
        return 0;
    }
    const std::string problem = checkFileArguments(parsed.options);
    if (!problem.empty()) {
        std::fprintf(stderr, "varnelle: %s\n", problem.c_str());
        return 2;
    }
    DesktopHost host(parsed.options);
    return host.run();
}
