// The seven language parsers of the main window, made from the parser images the build compiles
// from the scripts in parsers/ and embeds.
#pragma once

#include <QString>
#include <array>
#include <vector>

class TComponent;
class TSyntaxMemoParser;

// One parser of the main window: its component name, its embedded image and the language name
// the image's settings hold.
struct TLanguageParserImage {
    const char* ComponentName;
    const char* Resource;
    const char* LanguageName;
};

// In the main window's order.
extern const std::array<TLanguageParserImage, 7> LanguageParserImages;

// Creates the seven parsers, owned by Owner, in the main window's order, each named as its
// component and Loaded; each reads its embedded image, as the form reads it, when its contents
// are first needed (ReadFromFormDeferred). A missing image raises EFOpenError with the resource's
// name.
std::vector<TSyntaxMemoParser*> CreateLanguageParsers(TComponent* Owner);
