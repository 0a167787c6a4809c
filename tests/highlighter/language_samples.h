// A sample text of each of the seven languages, by its parser's component name, from the test
// samples folder (C's is written here).
#pragma once

#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<const char*, std::string>> LanguageSamples();
