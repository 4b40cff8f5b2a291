#pragma once
// Open and save panels. The panel itself is the window layer's business:
// it installs a backend; without one, runModal fails (returns false).
#include <string>
#include <vector>

#include "platform/gui/CBaseObject.h"

namespace VSTGUI {

class CFrame;

class CFileExtension {
public:
    CFileExtension(const char* description, const char* extension, const char* mimeType = nullptr)
        : desc(description ? description : ""), ext(extension ? extension : ""), mime(mimeType ? mimeType : "") {}
    const std::string& getDescription() const { return desc; }
    const std::string& getExtension() const { return ext; }
    const std::string& getMimeType() const { return mime; }

private:
    std::string desc, ext, mime;
};

class CNewFileSelector : public CBaseObject {
public:
    enum Style { kSelectFile = 0, kSelectSaveFile, kSelectDirectory };

    struct Request {
        Style style;
        std::string title;
        std::string initialPath;
        std::string defaultSaveName;
        std::vector<CFileExtension> extensions;
        bool allowMultiFileSelection;
    };

    class Backend {
    public:
        virtual ~Backend() = default;
        // Fills `files` with the chosen paths; false on cancel or failure.
        virtual bool run(const Request& request, std::vector<std::string>& files) = 0;
    };
    static void setBackend(Backend* backend);

    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    void setTitle(const char* t) { request.title = t ? t : ""; }
    void setInitialDirectory(const char* d) { request.initialPath = d ? d : ""; }
    void setDefaultSaveName(const char* n) { request.defaultSaveName = n ? n : ""; }
    void setAllowMultiFileSelection(bool s) { request.allowMultiFileSelection = s; }
    void addFileExtension(const CFileExtension& e) { request.extensions.push_back(e); }

    bool runModal();
    int getNumSelectedFiles() const { return static_cast<int>(selected.size()); }
    const char* getSelectedFile(int index) const;
    const Request& getRequest() const { return request; }

private:
    explicit CNewFileSelector(Style style);
    CNewFileSelector(const CNewFileSelector&) = delete;

    Request request;
    std::vector<std::string> selected;
};

}  // namespace VSTGUI
