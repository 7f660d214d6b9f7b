// The program's entry point: everything happens in the application library.
#include "app/programmain.h"

int main(int argc, char** argv) { return caldrix::RunProgram(argc, argv); }
