/*
 * Routes mouse and key input for the graph view. A press over the tab strip goes to the tabs; if
 * they take it, they receive the later moves and the release. Otherwise, once the graph is ready,
 * the middle button starts a pan drag. The left or right button turns the press into graph
 * coordinates, moves the marker and starts a search for the first node whose square holds the
 * point. The wheel zooms, and the space bar toggles rotation.
 */
#include "scene/graph/GeneRelationGraphRenderer.h"

#include "data/SearchController.h"
#include "gl/GLDisplay.h"
#include "gl/GLTextBox.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/graph/GraphViewGeometry.h"

#include <string>

bool GeneRelationGraphRenderer::MouseDown(int button, int x, int y, int modifiers, int time)
{
    // Tab presses are handled before the ready check, so they work during a build.
    if (tabs->HasSeveralTabs() && y < tabs->GetHeight()) {
        if (tabs->MouseDown(button, x, y, modifiers, time)) {
            mouseReceiver = tabs;
            display->Redraw();
        }
        return true;
    }
    if (!ready)
        return false;
    if (button == MouseButtonMiddle) {
        dragStartX = x;
        dragStartY = y;
        return true;
    }
    if (button != MouseButtonLeft && button != MouseButtonRight)
        return false;

    const int graphX = static_cast<int>((x - panX) / zoom);
    // Window y runs down and GL y runs up: in a 600-high window with no pan and zoom 1, y 100
    // becomes 499.
    const int graphY = static_cast<int>((height - y - 1 - panY) / zoom);
    markerX = static_cast<float>(graphX);
    markerY = static_cast<float>(graphY);
    display->Redraw();
    statusText->SetText("");

    const float side = GraphDrawingSide(width, height);
    for (const auto& visual : nodeVisuals) {
        const GeneRelation::GraphNode* node = visual->node;
        float nodeX, nodeY;
        GraphScreenPosition(node->GetPosition(), side, nodeX, nodeY);
        // Nodes are tested in visual order, and only the first hit starts a search.
        if (!GraphNodeSquareContains(nodeX, nodeY, node->GetSize() * side * 0.5f, graphX, graphY))
            continue;
        // A search by symbol needs the symbol; titles show the name.
        if (button == MouseButtonRight)
            searchController->FindSimilar(node->GetSymbol().c_str(), "", node->GetId());
        else if (node->GetGeneId() != 0)
            searchController->SearchGenes(node->GetName().c_str(), "", node->GetGeneId());
        else
            searchController->SearchGene(node->GetName().c_str(), "", ("genesym=" + node->GetSymbol()).c_str(),
                                         true);
        break;
    }
    // Left and right presses return false, even when they hit a node.
    return false;
}

bool GeneRelationGraphRenderer::MouseUp(int button, int x, int y, int modifiers, int time)
{
    // Any release ends a pan drag.
    dragStartX = -1;
    dragStartY = -1;
    // The tab strip takes presses while the graph grows too, so it gets
    // their releases then as well: a close box must work during a build.
    if (MouseListener* receiver = mouseReceiver) {
        mouseReceiver = nullptr;
        receiver->MouseUp(button, x, y, modifiers, time);
        return true;
    }
    return false;
}

bool GeneRelationGraphRenderer::MouseMove(int x, int y, int modifiers, int time)
{
    if (dragStartX != -1) {
        panX += static_cast<float>(x - dragStartX);
        // The y difference is flipped because window y runs down while the pan's y runs up.
        panY += static_cast<float>(dragStartY - y);
        display->Redraw();
        dragStartX = x;
        dragStartY = y;
        return true;
    }
    if (mouseReceiver) {
        mouseReceiver->MouseMove(x, y, modifiers, time);
        display->Redraw();
        return true;
    }
    return false;
}

bool GeneRelationGraphRenderer::MouseWheel(int, int, int, int delta, int)
{
    if (delta != 0) {
        // How the delta's size and sign change the zoom is left to GraphZoomAfterWheel; the pan
        // stays as it is.
        zoom = GraphZoomAfterWheel(zoom, delta);
        display->Redraw();
    }
    return false;
}

// Losing the capture leaves the drag and the receiver as they were.
void GeneRelationGraphRenderer::MouseCaptureLost() {}

bool GeneRelationGraphRenderer::CharacterTyped(int character, int, int)
{
    if (!ready || character != ' ')
        return false;
    // Space toggles rotation. A pause by the user is remembered, so SetActive does not restart the
    // rotation when the tab comes back.
    SetAnimating(!animating);
    if (!animating)
        stoppedByUser = true;
    return true;
}
