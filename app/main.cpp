/*
 * Registers the resources before runProgram, because the main window takes its title and menus
 * from them while it is built.
 */
#include "app/program_entry.h"

int main(int argc, char* argv[]) {
    useProgramResources();
    return runProgram(argc, argv);
}
