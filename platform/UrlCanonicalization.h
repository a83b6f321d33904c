#pragma once

#include <string>

// A URL made safe to hand to a browser or an HTTP request: every byte that
// may not stand in a URL as it is (spaces, quotes, angle brackets, control
// and non-ASCII bytes) becomes a percent escape. Existing escapes, reserved
// characters and the URL's structure are kept, so canonicalising twice
// changes nothing.
std::string CanonicalizeUrl(const std::string& url);
