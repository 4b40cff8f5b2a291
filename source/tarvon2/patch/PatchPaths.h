#pragma once
// Names and folders derived from a patch file path, and the rule that decides
// which path a chunk may name as the current patch file.
#include <cstddef>

// The file's name without folder and ".tarv" into name (size bytes). False,
// with name empty, when the path holds no ".tarv", no "/", or the name does not fit.
bool patch_name_from_path(const char* path, char* name, std::size_t size);

// The sub-folder of patchDir that holds the file, with its trailing "/", into
// dir (size bytes); empty for a file directly in patchDir. False, with dir
// empty, when the path does not lie in patchDir or the result does not fit.
bool patch_dir_from_path(const char* path, const char* patchDir, char* dir, std::size_t size);

// A path stored in a host chunk is data from a project file, not a place the
// user chose to save to. It becomes the current patch file (where "Save Patch"
// writes) only as a ".tarv" file inside the patch folder: taken as it is when
// it lies there already (no ".." part), else the patch folder plus its file
// name. Anything else gives an empty path (nothing to save over) and false.
bool chunk_path_to_patch_file(const char* stored, const char* patchDir, char* out, std::size_t size);
