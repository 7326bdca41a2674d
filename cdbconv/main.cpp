// CDB2DBR: converts an SDCC debug file into a debugger command file.
#include "cdbconv/Cdb2Dbr.h"

#include <iostream>

int main(int argc, char** argv)
{
    return RunCdb2Dbr(argc, argv, std::cout, std::cerr);
}
