#pragma once
// Writes what the data folder holds besides the wavetables: "Config.ini"
// with the default settings, the factory patches below "Tarvon Patches/"
// (one bank sub-folder each) and "StartupPatch.ini" naming the patch that
// plays at start-up. False, with a message on stderr, when anything fails.
bool write_data_folder(const char* folder);
