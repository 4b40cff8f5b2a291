#pragma once
// The texts of the editor's alerts: when its panel cannot be opened, and
// when a patch cannot be saved.

namespace editoralerts {

constexpr const char* kHeading = "Quintessonic Tarvon";
constexpr const char* kErrorHeading = "Tarvon Error";

constexpr const char* kReinstall = "This plug-in needs to be reinstalled for this user account";
constexpr const char* kLocatingFiles =
    "There is a problem locating some of the files needed to run Tarvon. Please try reinstalling, or contact "
    "support@quintessonic.example for assistance.";
constexpr const char* kSkinProblem =
    "There is a problem with the skin definition. Reverting to Default Skin. \n"
    "Try closing/reopening the window, or restarting the plug-in. ";
constexpr const char* kSaveFailed = "Could not save patch. Try in a different location like your Documents folder.";

}  // namespace editoralerts
