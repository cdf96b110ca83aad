// The Linux program's entry.
#include "linux/Application.h"
#include "linux/Program.h"

int main() { return desktop::RunProgram(); }
