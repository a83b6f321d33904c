/*
 * Routes mouse and key input. A press with no current receiver goes through RoutePress, which
 * offers it in turn to the tab strip, the compass trackball, the section image and its bar, the
 * threshold controls and the view under the pointer, and otherwise chooses a rotate, pan or pick
 * tool. Whatever takes the press becomes mouseReceiver and gets the later moves and the release,
 * each inside InViewFrame. A release or a lost capture clears the receiver. Keys stop any
 * transition, then toggle or isolate views, step section planes, toggle read-outs, move the seed,
 * pan or rotate.
 */
#include "scene/renderer/BrainSceneRenderer.h"

#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "gl/GLDisplay.h"
#include "gl/KeyListener.h"
#include "scene/controls/ExpressionLevelThresholdControl.h"
#include "scene/controls/ExpressionThresholdControl.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/controls/VolumeThresholdControl.h"
#include "scene/renderer/SceneKeys.h"
#include "scene/space/BrainSceneView.h"
#include "scene/tiles/TiledImage.h"
#include "scene/tools/MouseToolChoice.h"

#include <GL/glew.h>

namespace {

// Gives a receiver its event in the frame of the active view, so that it can
// unproject there. The view leaves the model-view matrix current, so that is
// the stack kept balanced, also when the receiver throws.
template <class Call> bool InViewFrame(BrainSceneView* view, Call call)
{
    struct PopAtEnd
    {
        // Pops in its destructor, so the push is undone on return and on throw alike.
        ~PopAtEnd() { glPopMatrix(); }
    };
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    PopAtEnd pop;
    // With no active view, the receiver gets the matrix as it stood.
    if (view) {
        view->ApplyViewport();
        view->ApplyModelTransform();
    }
    return call();
}

}

bool BrainSceneRenderer::MouseDown(int button, int x, int y, int modifiers, int time)
{
    // Any bookmark transition stops at a press.
    if (transition)
        SetAnimating(false);
    // A press during a drag goes straight to the current receiver. Otherwise RoutePress decides,
    // returning false when it has dealt with the press itself.
    if (!mouseReceiver && !RoutePress(button, x, y, modifiers, time))
        return true;
    if (!mouseReceiver)
        return true;
    MouseListener* receiver = mouseReceiver;
    // A receiver that declines the press is dropped, so the next press is routed afresh.
    if (!InViewFrame(activeView, [&] { return receiver->MouseDown(button, x, y, modifiers, time); }))
        mouseReceiver = nullptr;
    display->Paint();
    return true;
}

bool BrainSceneRenderer::RoutePress(int button, int x, int y, int modifiers, int time)
{
    const int tabHeight = TabStripHeight();
    // y runs downwards, so the tab strip covers y from 0 to its height. A press there reaches
    // nothing else, even when the tabs decline it.
    if (tabHeight > 0 && y <= tabHeight) {
        if (tabs->MouseDown(button, x, y, modifiers, time)) {
            mouseReceiver = tabs;
            display->Paint();
        }
        return false;
    }

    // At compass location 0, a press in the top-right compassSize square below the strip goes to
    // the trackball, whose region is given with y upwards. Width 800, height 600, strip 20 and
    // compass 180 give a region at (620, 399), 180 by 180.
    if (model->GetCompassLocation() == 0 && x >= width - compassSize && y <= tabHeight + compassSize) {
        const int size = static_cast<int>(compassSize);
        trackball.SetRegion(static_cast<int>(width - compassSize),
                            static_cast<int>(height - compassSize - tabHeight - 1), size, size, 1.0f);
        mouseReceiver = &trackball;
        trackball.MouseDown(button, x, y, modifiers, time);
        return false;
    }

    if (sectionImage->IsVisible()) {
        if (imageControlBar.MouseDown(button, x, y, modifiers, time)) {
            mouseReceiver = &imageControlBar;
            display->Paint();
            return false;
        }
        // The section image takes y upwards, hence the flip; its control bar takes the window's y
        // as it is.
        if (sectionImage->MouseDown(button, x, height - y - 1, modifiers, time)) {
            mouseReceiver = sectionImage.get();
            return false;
        }
    }

    if (MouseListener* control = ThresholdControlTaking(
            [&](MouseListener* candidate) { return candidate->MouseDown(button, x, y, modifiers, time); })) {
        mouseReceiver = control;
        return false;
    }

    if (animating)
        SetAnimating(false);

    // The tool is chosen from the button, the modifiers and the model's tool mode. The view under
    // the press becomes active, or null when there is none.
    const SceneMouseTool tool = ChooseMouseTool(button, modifiers, model->GetToolMode());
    activeView = GetViewAt(x, y).get();
    if (activeView && activeView->MouseDown(button, x, y, modifiers, time)) {
        mouseReceiver = activeView;
        return false;
    }

    // Rotate limits the trackball to the active view, or to the whole window. Pick lets the view
    // return the receiver, passing Control as a flag and the move-plane tool; with no view under
    // the press, it resets the section image and probe.
    switch (tool) {
    case SceneMouseTool::Rotate:
        if (activeView)
            trackball.SetRegion(activeView->GetX(), activeView->GetY(), activeView->GetWidth(),
                                activeView->GetHeight(), 2.0f);
        else
            trackball.SetRegion(0, 0, width, height, 2.0f);
        mouseReceiver = &trackball;
        break;
    case SceneMouseTool::Pan:
        mouseReceiver = &panTool;
        break;
    case SceneMouseTool::Pick:
        if (activeView)
            mouseReceiver = activeView->Pick(x, y, (modifiers & ModifierControl) != 0, &movePlaneTool);
        else
            ResetSectionImage();
        break;
    }
    return true;
}

MouseListener* BrainSceneRenderer::ThresholdControlTaking(const std::function<bool(MouseListener*)>& offer)
{
    // Order is threshold, level threshold, then volume; a missing control is skipped and the first
    // that takes the offer wins.
    if (MouseListener* control = GetThresholdControl(); control && offer(control))
        return control;
    if (MouseListener* control = GetLevelThresholdControl(); control && offer(control))
        return control;
    if (MouseListener* control = GetVolumeThresholdControl(); control && offer(control))
        return control;
    return nullptr;
}

bool BrainSceneRenderer::MouseMove(int x, int y, int modifiers, int time)
{
    if (mouseReceiver) {
        MouseListener* receiver = mouseReceiver;
        // During a drag every move goes to the receiver, and the display repaints only when the
        // receiver reports a change.
        if (InViewFrame(activeView, [&] { return receiver->MouseMove(x, y, modifiers, time); }))
            display->Paint();
        return true;
    }

    // Entering or leaving the compass square triggers one redraw; while the pointer hovers there,
    // nothing else sees the move.
    const bool hover = x >= width - compassSize && y < compassSize;
    if (hover != compassHover) {
        compassHover = hover;
        Redraw();
        return true;
    }
    if (hover)
        return true;

    if (ThresholdControlTaking([&](MouseListener* candidate) { return candidate->MouseMove(x, y, modifiers, time); }))
        return true;

    std::shared_ptr<BrainSceneView> view = GetViewAt(x, y);
    // The previously active view hears MouseLeave when the pointer moves to another view or to
    // none; a view that takes the move becomes active.
    if (activeView && activeView != view.get())
        activeView->MouseLeave(time);
    if (view && view->MouseMove(x, y, modifiers, time))
        activeView = view.get();
    return true;
}

bool BrainSceneRenderer::MouseUp(int button, int x, int y, int modifiers, int time)
{
    if (MouseListener* receiver = mouseReceiver) {
        if (InViewFrame(activeView, [&] { return receiver->MouseUp(button, x, y, modifiers, time); }))
            display->Redraw();
    }
    // Cleared on every release, whether or not the receiver took it, which ends the drag.
    mouseReceiver = nullptr;
    return true;
}

bool BrainSceneRenderer::MouseDoubleClick(int button, int x, int y, int modifiers, int time)
{
    // Double clicks go only to a visible section image, with y flipped as for presses.
    if (!sectionImage->IsVisible())
        return false;
    return sectionImage->MouseDoubleClick(button, x, height - y - 1, modifiers, time);
}

bool BrainSceneRenderer::MouseWheel(int, int, int, int delta, int)
{
    if (transition)
        SetAnimating(false);
    // Each event moves the zoom by 10 in the delta's direction, whatever its size; a zero delta
    // changes nothing.
    if (delta < 0)
        model->SetZoom(model->GetZoom() - 10, true);
    else if (delta > 0)
        model->SetZoom(model->GetZoom() + 10, true);
    return true;
}

void BrainSceneRenderer::MouseCaptureLost()
{
    // The release will not come: the drag ends here, and the next press is
    // routed afresh instead of going to the interrupted drag's tool.
    MouseListener* receiver = mouseReceiver;
    mouseReceiver = nullptr;
    if (!receiver)
        return;
    InViewFrame(activeView, [&] {
        receiver->MouseCaptureLost();
        return true;
    });
    display->Redraw();
}

bool BrainSceneRenderer::CharacterTyped(int character, int, int)
{
    if (transition)
        SetAnimating(false);

    // View keys toggle or isolate a view; hiding the last visible one shows all views instead. The
    // same character is then looked up as a command as well.
    const ViewKey viewKey = ViewKeyFor(character, static_cast<int>(views.size()));
    if (viewKey.action == ViewKey::Action::ToggleView) {
        BrainSceneView* view = views[viewKey.view].get();
        view->SetVisible(!view->IsVisible());
        if (GetVisibleViewCount() == 0) {
            ShowOnlyView(nullptr);
        } else {
            LayoutViews();
            Redraw();
        }
    } else if (viewKey.action == ViewKey::Action::ShowOnlyView) {
        ShowOnlyView(views[viewKey.view].get());
    }

    const KeyCommand command = KeyCommandFor(character);
    switch (command.action) {
    case KeyCommand::Action::StepPlane:
        return RunSectionPlaneKey(command.axis, command.forward);
    case KeyCommand::Action::ToggleFrameRate:
        showFrameRate = !showFrameRate;
        return true;
    case KeyCommand::Action::ToggleWindowSize:
        showWindowSize = !showWindowSize;
        return true;
    case KeyCommand::Action::SeedToPickedPoint:
        model->SetSeed(model->GetPickedPoint(), model->GetSeedSpace(), true);
        return true;
    case KeyCommand::Action::Consume:
        return true;
    case KeyCommand::Action::Ignore:
        return false;
    // StopAnimating switches animation off and returns false.
    case KeyCommand::Action::StopAnimating:
        break;
    }
    SetAnimating(false);
    return false;
}

bool BrainSceneRenderer::RunSectionPlaneKey(int axis, bool forward)
{
    if (views.empty() || !model->IsMprPlaneVisible(axis))
        return false;
    // One step is the reciprocal of the first view's spacing on that axis: spacing 25 gives 0.04.
    // A hidden plane or an empty view list leaves the key unused.
    const float step = 1.0f / views.front()->GetAtlasSpace()->GetViewVolumeSpacing()[axis];
    const float position = model->GetMprPlanePosition(axis);
    model->SetMprPlanePosition(axis, forward ? position + step : position - step, true);
    return true;
}

bool BrainSceneRenderer::NavigationKeyPressed(int key, int modifiers, int)
{
    if (transition)
        SetAnimating(false);
    // None consumes the key without painting. Pan goes through Pan on the active or first view;
    // Rotate turns the trackball about the step's axis, with Alt passed as a flag.
    NavigationStep step = NavigationStepFor(key, modifiers);
    switch (step.action) {
    case NavigationStep::Action::None:
        return true;
    case NavigationStep::Action::Pan:
        Pan(step.dx, step.dy);
        break;
    case NavigationStep::Action::Rotate:
        trackball.RotateAxisAngle(step.axis.data(), step.angle, (modifiers & ModifierAlt) != 0);
        break;
    }
    display->Paint();
    return true;
}
