#include "app/program.h"

int main(int argc, char *argv[])
{
    return repquib::runProgram(argc, argv);
}
