// Compiles nothing of its own: the target exists to make the test targets' shared
// precompiled header.
