#pragma once

// Connects what the lower subsystems open or ask of the higher ones: the core's links and the
// windows. Every program with windows calls it once on start.
void ConnectWindows();
