#pragma once

class Atlas;

// The atlases that tests/fixtures/make_data_sets.py wrote at build time (the
// folder CORVANE_FUZZ_FIXTURES names, when set, instead), made the ones the
// atlas set scans. Loaded on the first call, so every later input meets the
// same state; aborts when they cannot be loaded, as no input could then
// reach the reader.
void UseFixtureAtlases();

// The fixture atlas of that project, loaded.
Atlas* FixtureAtlas(const char* project);
