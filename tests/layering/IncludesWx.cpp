// Compiles only where wxWidgets' headers are on the include path.
#include <wx/string.h>

wxString ProbeText()
{
    return wxString::FromUTF8("probe");
}
