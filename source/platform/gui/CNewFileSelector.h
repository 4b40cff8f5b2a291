#pragma once
// Open and save panels. The panel itself is the window layer's business:
// it installs a backend; without one, run fails (returns false). A panel
// never holds the user-interface thread: run shows it and returns, and the
// owner looks in with poll (at its idle calls) until it was answered.
#include <memory>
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

    // One panel on the screen; destroying it closes it unanswered.
    class Panel {
    public:
        virtual ~Panel() = default;
        // Never waits: true once the panel has ended; `files` then holds
        // the chosen paths (none on cancel or failure).
        virtual bool poll(std::vector<std::string>& files) = 0;
    };
    class Backend {
    public:
        virtual ~Backend() = default;
        // Shows the panel; null when none can be shown.
        virtual std::unique_ptr<Panel> start(const Request& request) = 0;
    };
    static void setBackend(Backend* backend);

    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    void setTitle(const char* t) { request.title = t ? t : ""; }
    void setInitialDirectory(const char* d) { request.initialPath = d ? d : ""; }
    void setDefaultSaveName(const char* n) { request.defaultSaveName = n ? n : ""; }
    void setAllowMultiFileSelection(bool s) { request.allowMultiFileSelection = s; }
    void addFileExtension(const CFileExtension& e) { request.extensions.push_back(e); }

    // Shows the panel and returns at once; false when none could be shown
    // or this selector's panel is still open.
    bool run();
    // Never waits: true once, at the first look after the panel ended; the
    // selected files are set then (none when it was cancelled).
    bool poll();
    bool isRunning() const { return panel != nullptr; }
    int getNumSelectedFiles() const { return static_cast<int>(selected.size()); }
    const char* getSelectedFile(int index) const;
    const Request& getRequest() const { return request; }

private:
    explicit CNewFileSelector(Style style);
    CNewFileSelector(const CNewFileSelector&) = delete;

    Request request;
    std::vector<std::string> selected;
    std::unique_ptr<Panel> panel;
};

}  // namespace VSTGUI
