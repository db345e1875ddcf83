#include "app/program.h"
#include "data/service_manager.h"

#include <cstdlib>

int main(int argc, char *argv[])
{
    const int code = repquib::runProgram(argc, argv);
    // Asked to end while the engine wrote a database anew, the program left the engine's step
    // unfinished: the engine's own end would wait for it, which can take minutes. The program ends
    // as a kill would end it, its windows and connections closed already; the next start sweeps
    // what the step left and does it again.
    if (repquib::engineWorkLeftRunning())
        std::_Exit(code);
    return code;
}
