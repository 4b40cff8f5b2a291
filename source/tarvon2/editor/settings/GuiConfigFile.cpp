#include "tarvon2/editor/settings/GuiConfigFile.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mycommon/files/AtomicFileWriter.h"
#include "mycommon/files/RegularFile.h"
#include "tarvon2/config/IniScanner.h"

namespace {

constexpr int kKeySize = 80;     // 79 characters and the terminator
constexpr int kValueSize = 161;  // 160 characters and the terminator
constexpr const char* kFileName = "Gui.ini";

std::string filePath(const char* folder) { return std::string(folder ? folder : "") + kFileName; }

// A decimal integer as "%d" reads it: optional sign and digits, the rest
// of the token ignored. False when the token does not start with a number.
bool readDecimal(const char* token, int* out) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(token, &end, 10);
    if (end == token) return false;
    if (v > INT_MAX || errno == ERANGE) *out = v < 0 ? INT_MIN : INT_MAX;
    else if (v < INT_MIN) *out = INT_MIN;
    else *out = static_cast<int>(v);
    return true;
}

// The settings read as integers, with whether only the lowest bit is kept.
struct IntegerKey {
    const char* name;
    int GuiSettings::*field;
    bool lowestBit;
};

const IntegerKey kIntegerKeys[] = {
    {"UseKeyboard", &GuiSettings::useKeyboard, true},
    {"ProgrammingMode", &GuiSettings::programmingMode, true},
    {"FunctionButton1", &GuiSettings::functionButton1, false},
    {"FunctionButton2", &GuiSettings::functionButton2, false},
    {"ClearConfirm", &GuiSettings::clearConfirm, false},
    {"FloatingDisplay", &GuiSettings::floatingDisplay, true},
    {"StickToValue", &GuiSettings::stickToValue, true},
    {"SoftShadows", &GuiSettings::softShadows, true},
    {"AntiAliasing", &GuiSettings::antiAliasing, true},
    {"ShowPatchInfo", &GuiSettings::showPatchInfo, false},
    {"FrameRateLimit", &GuiSettings::frameRateLimit, false},
    {"ShowSplashSequence", &GuiSettings::showSplashSequence, false},
    {"DisplayCables", &GuiSettings::displayCables, true},
};

// A keymap value: a quoted character, a key name, or -1 for no binding.
// Anything else leaves the row as it is.
void readKeyBinding(keymap_entry_t& row, const char* token) {
    const size_t length = std::char_traits<char>::length(token);
    if (length > 2 && token[0] == '\'' && token[2] == '\'') {
        if (length != 3) return;   // 'ab' names no single character
        row.character = static_cast<unsigned char>(token[1]);
        row.virtualKey = -1;
        return;
    }
    for (const KeyName& key : kKeyNames) {
        if (strcasecmp(token, key.name) == 0) {
            row.virtualKey = key.virtualKey;
            row.character = -1;
            return;
        }
    }
    if (std::string(token) == "-1") {
        row.character = -1;
        row.virtualKey = -1;
    }
}

const char* virtualKeyName(int virtualKey) {
    for (const KeyName& key : kKeyNames)
        if (key.virtualKey == virtualKey) return key.name;
    return "-1";
}

}  // namespace

bool ReadGuiConfig(const char* folder, GuiSettings& settings, keymap_entry_t* rows, int rowCount) {
    FILE* file = open_regular_file(filePath(folder).c_str());
    if (!file) return false;
    IniScanner in(file);
    char key[kKeySize];
    char value[kValueSize];
    while (in.nextEntry()) {
        bool cut = false;
        in.readWord(key, sizeof key, &cut);
        // "Key=value" without blanks is one word naming no key; what follows
        // it is read as the next entry.
        in.skipWhiteSpace();
        if (!in.accept('=')) continue;
        in.skipWhiteSpace();
        if (cut) continue;   // longer than any key: names none
        if (strcasecmp(key, "Skin") == 0) {
            // A path too long for the field, or one without its opening
            // quote, leaves the setting as it was.
            in.readQuoted(settings.skinPath, GuiSettings::kSkinPathSize);
            continue;
        }
        const IntegerKey* integer = nullptr;
        for (const IntegerKey& k : kIntegerKeys)
            if (strcasecmp(key, k.name) == 0) integer = &k;
        keymap_entry_t* row = nullptr;
        for (int i = 0; i < rowCount && !row; ++i)
            if (strcasecmp(key, rows[i].name) == 0) row = &rows[i];
        const bool skinShowDialog = strcasecmp(key, "SkinShowDialog") == 0;
        const bool tension = strcasecmp(key, "CableTension") == 0;
        // An unknown key reads no value: what follows is taken as the next key.
        if (!integer && !row && !skinShowDialog && !tension) continue;
        if (!in.readWord(value, sizeof value)) continue;
        if (skinShowDialog) {
            int v = 0;   // a token that does not start with a number gives 0
            readDecimal(value, &v);
            settings.skinShowDialog = v;
        } else if (tension) {
            char* end = nullptr;
            const float t = std::strtof(value, &end);
            if (end != value && !std::isnan(t)) settings.cableTension = t < 0.0f ? 0.0f : (t > 2.0f ? 2.0f : t);
        } else if (integer) {
            int v = 0;
            if (readDecimal(value, &v)) settings.*integer->field = integer->lowestBit ? (v & 1) : v;
        } else {
            readKeyBinding(*row, value);
        }
    }
    std::fclose(file);
    return true;
}

bool WriteGuiConfig(const char* folder, const GuiSettings& s, const keymap_entry_t* rows, int rowCount) {
    const std::string path = filePath(folder);
    AtomicFileWriter out(path.c_str());
    FILE* f = out.file();
    if (!f) return false;
    std::fprintf(f, "; Tarvon GUI configuration\n");
    std::fprintf(f, "; Remember to Save and Reload Configuration when changing values manually.\n");
    std::fprintf(f, "; Value of \"\" means the default skin, Tarvon.skn in this folder, which the installation puts\n");
    std::fprintf(f, "; here; without it, or without this file, the editor does not open\n");
    std::fprintf(f, "Skin = \"%s\"\n", s.skinPath);
    std::fprintf(f, "SkinShowDialog = %d\n", s.skinShowDialog);
    std::fprintf(f, "ClearConfirm = %d\n", s.clearConfirm);
    std::fprintf(f, "StickToValue = %d\n", s.stickToValue);
    std::fprintf(f, "UseKeyboard = %d\n", s.useKeyboard);
    std::fprintf(f, "FloatingDisplay = %d\n", s.floatingDisplay);
    std::fprintf(f, "SoftShadows = %d\n", s.softShadows);
    std::fprintf(f, "AntiAliasing = %d\n", s.antiAliasing);
    std::fprintf(f, "DisplayCables = %d\n", s.displayCables);
    std::fprintf(f, "ShowPatchInfo = %d\n", s.showPatchInfo);
    std::fprintf(f, "CableTension = %f\n", static_cast<double>(s.cableTension));
    std::fprintf(f, "FrameRateLimit = %d\n", s.frameRateLimit);
    std::fprintf(f, "ShowSplashSequence = %d\n", s.showSplashSequence);
    std::fprintf(f, "; Valid keycodes are SPACE,RETURN,BACK,UP,DOWN,LEFT,RIGHT and TAB\n");
    std::fprintf(f, "; Value of -1 means key is not assigned\n");
    for (int i = 0; i < rowCount; ++i) {
        std::fprintf(f, "%s = ", rows[i].name);
        if (rows[i].character >= 0)
            std::fprintf(f, "'%c'\n", static_cast<char>(rows[i].character));
        else
            std::fprintf(f, "%s\n", virtualKeyName(rows[i].virtualKey));
    }
    std::fprintf(f, ";\n");
    std::fprintf(f, "FunctionButton1 = %d\n", s.functionButton1);
    std::fprintf(f, "FunctionButton2 = %d\n", s.functionButton2);
    return out.commit();
}
