#pragma once

// Placeholder until the start-up work lands.
int RunZhorWord(int argc, char** argv);
