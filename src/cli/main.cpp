// bkbin: the conversions of the window program for scripts and Makefiles.
#include "command_dispatch.h"
#include "program_arguments.h"
#include "standard_streams.h"

int main(int argc, char **argv)
{
    PrepareConsoleOutput();
    StandardStreams streams;
    const int status = RunBkbin(ProgramArguments(argc, argv), streams.Out(), streams.Err());
    return streams.Finish(status);
}
