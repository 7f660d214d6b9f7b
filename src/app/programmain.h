#pragma once

namespace caldrix {

struct AppEnvironment;
struct SubsystemHooks;

// What the program needs of the window system and the desktop when it runs with windows: the
// main frame with the other libraries' parts, the splash, the start-up messages, the
// automatic test and message boxes over the frame. The program and anything that starts it
// in-process with its windows.
void AttachWindowedServices(AppEnvironment& environment);

// Attaches the services the object families give the application (tree generator, plants,
// lights, grass, library previews): the program and anything that starts it in-process.
void AttachFamilyServices(SubsystemHooks& hooks);

// The whole program: reads the command line, starts the application object and runs it.
// Until the main frame exists the program runs headless: it opens a design (the sample
// design of the data library unless one is named), prints what it holds and shuts down.
// Returns the process's exit code.
int RunProgram(int argc, char** argv);

}  // namespace caldrix
