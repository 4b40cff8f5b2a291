// valueChanged for the patch bay: a cord is drawn from one socket to
// another with the left button (or taken off the input it plugs into and
// moved or dropped), Shift-click pulls every cord out of a socket, and the
// right button opens the socket's menu. The engine's routing changes at
// once; the cord views follow it.
//
// A socket reports 0 at the press, the number of reports since the press
// while the pointer moves with a button held, and 0 at the release; the
// socket that took the press reports the whole gesture.
#include <string>

#include "mycommon/menus/CMyOptionMenu.h"
#include "mycommon/patchbay/CPatchCord.h"
#include "mycommon/patchbay/CPatchSocket.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;

namespace {

constexpr int kMenuColumn = 25;       // socket entries per column of the socket menu
constexpr int kFirstSocketEntry = 4;  // "Disconnect", separator, own name, separator

CPoint centreOf(const CView* view) {
    const CRect& r = view->getViewSize();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

void TarvonGui::socketEvent(int tag, float value) {
    const int s = tag - element::SOCKET1;
    if (s < 0 || s >= socketCount || !sockets[s] || !frame) return;
    // The press and the release both report 0: a 0 opens the gesture unless
    // this socket's gesture is open already.
    const bool press = value <= 0.0f && socketGesture != s;
    socketGesture = (value <= 0.0f && !press) ? -1 : s;
    const CButtonState buttons = frame->getCurrentMouseButtons();

    if (draggedCord < 0 && buttons.isRightButton()) {
        if (press) openSocketMenu(s);
        return;
    }
    if (draggedCord < 0 && (buttons & kShift)) {
        disconnectSocket(s);
        return;
    }
    if (value > 0.0f && getDisplayCables()) {
        dragCord(s);
        return;
    }
    dropCord();
}

void TarvonGui::openSocketMenu(int s) {
    if (!socketMenu) return;
    const CRect r = sockets[s]->getViewSize();
    // Opens one pixel below the socket's lower left corner.
    socketMenu->setViewSize(CRect(r.left, r.bottom + 1, r.left, r.bottom + 1), false);
    menuSocket = s;

    socketMenu->removeAllEntry();
    socketMenu->setNbItemsPerColumn(kMenuColumn);
    socketMenu->addEntry("Disconnect", -1);
    socketMenu->addEntry("-", -1);
    char name[256];
    name[0] = 0;
    engine->getSocketName(s, name);
    const socket_row_t* row = engine->getSocketPtr(s);
    const bool input = row && (row->kind & socket_row_t::Input);
    socketMenu->addEntry((std::string(name) + "\t" + (input ? "<---" : "--->")).c_str(), -1);
    if (CMenuItem* own = socketMenu->getEntry(socketMenu->getNbEntries() - 1)) own->setEnabled(false);
    socketMenu->addEntry("-", -1);
    for (int i = 0; i < socketCount; ++i) {
        name[0] = 0;
        engine->getSocketName(i, name);
        const bool connected = engine->SocketConnected(s) == i || engine->SocketConnected(i) == s;
        socketMenu->addEntry((std::string(name) + (connected ? "\t*" : "")).c_str(), -1);
        if (CMenuItem* entry = socketMenu->getEntry(socketMenu->getNbEntries() - 1))
            entry->setEnabled(engine->ValidConnection(s, i));
    }

    CPatchSocket* socket = sockets[s];
    socketMenu->popup();
    socketMenu->setViewSize(CRect(0, 0, 0, 0), false);
    endGestureAfterMenu(socket);
}

void TarvonGui::socketMenuEvent(int tag) {
    if (tag != element::SOCKET_MENU || !socketMenu) return;
    const int i = socketMenu->getCurrentIndex();
    socketMenu->setViewSize(CRect(0, 0, 0, 0), false);
    if (menuSocket < 0 || menuSocket >= socketCount) return;
    if (i == 0) {
        disconnectSocket(menuSocket);
    } else if (i >= kFirstSocketEntry && i < kFirstSocketEntry + socketCount) {
        engine->MakeConnection(menuSocket, i - kFirstSocketEntry);   // refused when not valid
        rebuildCables(true);
        RedrawAll();
    }
}

void TarvonGui::disconnectSocket(int s) {
    for (int i = 0; i < cordCount; ++i)
        if (cords[i]->getInputSocket() == s || cords[i]->getOutputSocket() == s) cords[i]->closeWindow();
    for (int j = 0; j < socketCount; ++j) {
        engine->RemoveConnection(s, j);
        engine->RemoveConnection(j, s);
    }
    RedrawAll();
}

void TarvonGui::dragCord(int s) {
    if (draggedCord < 0) {
        dragSocket = engine->SocketConnected(s);
        if (dragSocket == -1) {
            // A new cord from s, on the first cord view not in use.
            for (int i = 0; i < cordCount; ++i) {
                if (cords[i]->isWindowOpened()) continue;
                draggedCord = i;
                CPatchCord* cord = cords[i];
                cord->setStartPoint(centreOf(sockets[s]));
                cord->setEndPoint(frame->getCurrentMouseLocation());
                cord->Initialize(false);
                dragSocket = s;
                break;
            }
        } else {
            // The cord plugged into s comes off and hangs from its output.
            for (int i = 0; i < cordCount; ++i) {
                if (!cords[i]->isWindowOpened() || cords[i]->getOutputSocket() != dragSocket ||
                    cords[i]->getInputSocket() != s)
                    continue;
                draggedCord = i;
                engine->RemoveConnection(dragSocket, s);
                break;
            }
        }
    }

    // Every socket the loose end may go to shows its box; the one under the
    // pointer lights and catches the end at its centre.
    CPoint p = frame->getCurrentMouseLocation();
    bool target = false;
    for (int j = 0; j < socketCount; ++j) {
        const bool valid = dragSocket >= 0 && engine->ValidConnection(dragSocket, j);
        sockets[j]->setDrawBox(valid);
        if (valid && sockets[j]->getViewSize().pointInside(p)) {
            sockets[j]->setLighten(true);
            target = true;
            p = centreOf(sockets[j]);
        } else {
            sockets[j]->setLighten(false);
        }
    }
    dragPointX = static_cast<int>(p.x);
    dragPointY = static_cast<int>(p.y);
    if (draggedCord >= 0) {
        CPatchCord* cord = cords[draggedCord];
        cord->setEndPoint(p);
        cord->openWindow();
        cord->setDrawPlug(!target);
    }
}

void TarvonGui::dropCord() {
    int target = -1;
    for (int j = 0; j < socketCount; ++j)
        if (sockets[j]->getLighten()) target = j;
    for (int j = 0; j < socketCount; ++j) {
        sockets[j]->setLighten(false);
        sockets[j]->setDrawBox(false);
    }
    if (draggedCord >= 0) {
        CPatchCord* cord = cords[draggedCord];
        cord->setOutputSocket(dragSocket);
        cord->setInputSocket(target);
        // The view runs from the output to the input, whichever end the drag began at.
        const socket_row_t* row = engine->getSocketPtr(dragSocket);
        if (row && (row->kind & socket_row_t::Input)) cord->swap();
        cord->setDrawPlug(false);
        cord->UpdateCord(false);
        if (target >= 0)
            engine->MakeConnection(dragSocket, target);
        else
            cord->closeWindow();   // a cord taken off its input stays removed
        RedrawAll();
    }
    draggedCord = -1;
}

void TarvonGui::endGestureAfterMenu(CControl* opener) {
    // The menu's modal loop took the button's release; the control that
    // opened it ends its gesture now, as it would have at the release.
    if (!opener || !frame || !opener->isEditing()) return;
    CPoint where = frame->getCurrentMouseLocation();
    opener->onMouseUp(where, frame->getCurrentMouseButtons());
}
