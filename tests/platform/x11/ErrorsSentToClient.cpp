/*
 * Counts the X errors the server sends to one client by recording them through the RECORD
 * extension. Two connections are opened: `control` creates, disables and frees the record context,
 * while `data` carries the recorded data to onData, which counts errors and notes the end of data.
 * count() ends the record. The destructor calls it first, so the context is disabled before it is
 * freed.
 */
#include "ErrorsSentToClient.h"

#include "EmbeddingHost.h"

namespace x11test {

ErrorsSentToClient::ErrorsSentToClient(const std::string& display, unsigned long resource) {
    control = XOpenDisplay(display.c_str());
    data = XOpenDisplay(display.c_str());
    int major = 0, minor = 0;
    // Any failure here leaves `recording` false, so count() returns -1.
    if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) return;
    XRecordRange* range = XRecordAllocRange();
    if (!range) return;
    range->errors.first = 1;   // every core and extension error code
    range->errors.last = 255;
    // The client spec is the resource ID itself; the server takes it as the client that made that
    // resource.
    XRecordClientSpec client = resource;
    context = XRecordCreateContext(control, 0, &client, 1, &range, 1);
    XFree(range);
    // Syncs so that the context exists on the server before the other connection enables it.
    XSync(control, False);
    // Recorded data comes on a connection of its own.
    recording = context && XRecordEnableContextAsync(data, context, &ErrorsSentToClient::onData,
                                                     reinterpret_cast<char*>(this));
}

ErrorsSentToClient::~ErrorsSentToClient() {
    count();
    if (context) XRecordFreeContext(control, context);
    if (data) XCloseDisplay(data);
    if (control) XCloseDisplay(control);
}

void ErrorsSentToClient::onData(char* self, XRecordInterceptData* intercepted) {
    auto* record = reinterpret_cast<ErrorsSentToClient*>(self);
    // An error's first byte is 0 (X_Error).
    if (intercepted->category == XRecordFromServer && intercepted->data_len > 0 && intercepted->data[0] == 0)
        ++record->errors;
    if (intercepted->category == XRecordEndOfData) record->ended = true;
    // Each intercepted block is freed here, whatever its category.
    XRecordFreeData(intercepted);
}

int ErrorsSentToClient::count() {
    // When already ended or never started, the result is -1 unless an end of data was seen.
    if (!recording) return ended ? errors : -1;
    recording = false;
    // The server ends the record after everything recorded before.
    XRecordDisableContext(control, context);
    XSync(control, False);
    // Recorded data arrives only while `data` is processed, so this pumps it until onData sees the
    // end of data or the time runs out.
    pumpUntil([&] { return ended; }, [&] { XRecordProcessReplies(data); }, 10000);
    return ended ? errors : -1;
}

}  // namespace x11test
