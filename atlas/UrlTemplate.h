#pragma once

#include <string>

// Fills a URL template of the format library whose placeholder 1 stands for
// the service base address: the base goes in, and placeholders 2, 3, ...
// become "%1%", "%2%", ... for the code that fills them later. A malformed
// template throws the format library's exception.
std::string FillUrlTemplateBase(const std::string& urlTemplate, const std::string& base);
