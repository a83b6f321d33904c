// Fontconfig keeps the patterns of the fonts it has matched for the life of
// the process, out of LeakSanitizer's sight; Pango asks it for every font a
// text box uses.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
