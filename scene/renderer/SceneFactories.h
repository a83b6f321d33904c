#pragma once

// Makes atlas spaces create drawable structure mesh sets and data sets
// create drawable stream-line sets. The program calls it once at start-up,
// before the first atlas opens.
void InstallSceneFactories();
