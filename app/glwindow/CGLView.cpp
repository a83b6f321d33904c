/*
 * Builds the OpenGL canvas of an atlas window in steps. ChooseFormat probes the display and
 * settles the pixel format before the wxGLCanvas base exists. The constructor then makes the
 * context in the share group, checks GLX extensions, loads GL entry points and registers for
 * preference changes. Most GL work calls MakeCurrent first, which binds this window's context only
 * when another one is current and caches its GLX handles. PaintFrame renders, optionally reads the
 * back buffer into a bitmap, then swaps and signals the first frame; its failures and those of
 * resizing go to the status bar. DestroyContext undoes construction and may be called again
 * without harm.
 */
#include "app/glwindow/CGLView.h"

#include "app/glwindow/AfterFirstFrame.h"
#include "app/glwindow/DisplayFormatCheck.h"
#include "app/glwindow/FirstFrameSignal.h"
#include "app/glwindow/GDIGLTextBox.h"
#include "app/glwindow/GLShareGroup.h"
#include "app/glwindow/GuiTextBoxFonts.h"
#include "app/glwindow/MultisampleChoice.h"
#include "app/glwindow/WindowBufferSizing.h"
#include "app/widgets/StatusTextSink.h"
#include "core/DibSection.h"
#include "core/UserCancelledOperationException.h"
#include "core/UserMessages.h"
#include "core/UserPreferences.h"
#include "gl/GLExtensionSet.h"
#include "gl/GLNames.h"
#include "gl/GLRenderer.h"
#include "gl/SoftwareRenderer.h"
#include "gl/GlewEntryPoints.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include <sys/sysinfo.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

// The result of ChooseFormat: the attributes for the base canvas, plus the flags the constructor
// acts on afterwards.
struct CGLView::Format
{
    wxGLAttributes attributes;
    bool multisample = false;
    // False when the display lacks the Full step; fed to the slow-display warnings.
    bool fullColor = true;
    // Holding Shift at creation asks for the diagnostic message.
    bool shiftHeld = false;
};

namespace {

const char* const kContextError = "Error setting OpenGL context.";

wxGLAttributes MultisampleAttributes(int samples)
{
    wxGLAttributes attributes;
    // Eight bits per channel, 16-bit depth, double buffering, and one sample buffer with the given
    // sample count.
    attributes.PlatformDefaults().RGBA().MinRGBA(8, 8, 8, 8).Depth(16).DoubleBuffer().SampleBuffers(1).Samplers(
        samples);
    attributes.EndList();
    return attributes;
}

// The ordinary window format, from the bare request up to the full one; the
// last step (colour and depth sizes) is the only one a display may lack and
// still carry the window.
enum class FormatStep { OpenGL, Rgba, DoubleBuffer, Full };

// Each step adds to the ones before it. For example, DoubleBuffer gives level 0, RGBA and double
// buffering, but no minimum channel or depth sizes.
wxGLAttributes OrdinaryAttributes(FormatStep step)
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().Level(0);
    if (step >= FormatStep::Rgba)
        attributes.RGBA();
    if (step >= FormatStep::DoubleBuffer)
        attributes.DoubleBuffer();
    if (step >= FormatStep::Full)
        attributes.MinRGBA(8, 8, 8, 8).Depth(16);
    attributes.EndList();
    return attributes;
}

bool Supported(FormatStep step)
{
    return wxGLCanvas::IsDisplaySupported(OrdinaryAttributes(step));
}

std::string GLString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    // glGetString gives null when it fails; an empty string is returned then.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Runs body and turns any exception into status-bar text, so none leaves an event handler. With no
// status bar the error is dropped.
template <typename Body>
void ReportingFailures(StatusTextSink* statusBar, Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        if (statusBar)
            statusBar->ShowStatusText(error.what());
    } catch (...) {
        if (statusBar)
            statusBar->ShowStatusText("An unexpected error occurred.");
    }
}

}

// The base canvas takes the attributes when it is constructed, so the format has to be chosen
// first, hence the delegation through a static chooser.
CGLView::CGLView(wxWindow* parent, const std::string& name, int x, int y, int width, int height,
                 StatusTextSink* statusBar)
    : CGLView(parent, name, x, y, width, height, statusBar, ChooseFormat())
{
}

CGLView::CGLView(wxWindow* parent, const std::string& name, int x, int y, int width, int height,
                 StatusTextSink* statusBar, const Format& format)
    : wxGLCanvas(parent, format.attributes, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxWANTS_CHARS,
                 wxString::FromUTF8(name)),
      statusBar(statusBar),
      width(width),
      height(height),
      timer(this, GLDisplayTimerId),
      created(std::chrono::steady_clock::now())
{
    // Kept hidden while the context is built; shown only once construction has succeeded.
    Hide();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A throwing constructor runs no destructor, so the catch releases the context and share group
    // itself before rethrowing.
    try {
        // MakeContext leaves the context current and sets xDisplay, which CheckExtensions needs
        // next.
        MakeContext(format);
        CheckExtensions();
        if (multisampleSupported && format.multisample)
            glEnable(GL_MULTISAMPLE);
        if (swapInterval)
            SetVerticalSync(UserPreferences::Instance()->GetVerticalSync());
        if (format.shiftHeld)
            ShowDiagnostic();
        // Entry points are loaded only after the context is current. A nonzero result is reported
        // as a GLEW error, and construction goes on.
        if (unsigned error = LoadGlEntryPoints())
            ShowErrorMessage("Could not initialize OpenGL extensions. GLEW error: " + std::to_string(error));
        textBoxFonts = DesktopTextBoxFonts();
        // Registered last, so a failure above leaves no listener for the catch to remove.
        UserPreferences::Instance()->AddListener(this);
    } catch (...) {
        DestroyContext();
        throw;
    }
    // Bound outside the try and unbound first in the destructor, so no activation event reaches a
    // half-built or dying window.
    wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CGLView::OnActivateApp, this);
    Show();
}

CGLView::~CGLView()
{
    wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CGLView::OnActivateApp, this);
    DestroyContext();
    UserPreferences::Instance()->RemoveListener(this);
    // Releases a capture left over from a button that is still down.
    if (HasCapture())
        wxWindow::ReleaseMouse();
}

CGLView::Format CGLView::ChooseFormat()
{
    Format format;
    // Read before any probing, so the Shift key counts only at creation.
    format.shiftHeld = wxGetKeyState(WXK_SHIFT);
    UserPreferences* preferences = UserPreferences::Instance();
    // Without the multisample extension there is nothing to probe, and the
    // preferences keep what they hold.
    if (wxGLCanvas::IsGLXMultiSampleAvailable()) {
        // Each candidate sample count is tested against the display. The preferences then store
        // the chosen count and the maximum, even when the multisample format is not used.
        MultisampleChoice choice = ChooseMultisampleCount(preferences->GetMultisample(), [](int samples) {
            return wxGLCanvas::IsDisplaySupported(MultisampleAttributes(samples));
        });
        preferences->SetMultisample(choice.samples);
        preferences->SetMaxMultisample(choice.maxSamples);
        if (choice.useFormat) {
            format.attributes = MultisampleAttributes(choice.samples);
            format.multisample = true;
            return format;
        }
    }
    WindowFormatSupport support;
    // Each step is probed only if the one before it passed, so no flag claims a step above one
    // that failed.
    support.openGL = Supported(FormatStep::OpenGL);
    support.rgba = support.openGL && Supported(FormatStep::Rgba);
    support.doubleBuffer = support.rgba && Supported(FormatStep::DoubleBuffer);
    support.fullColor = support.doubleBuffer && Supported(FormatStep::Full);
    CheckWindowFormat(support);
    format.fullColor = support.fullColor;
    // Without full colour the DoubleBuffer attributes are used: the window still opens, and
    // fullColor feeds the slow-display warning.
    format.attributes = OrdinaryAttributes(support.fullColor ? FormatStep::Full : FormatStep::DoubleBuffer);
    return format;
}

void CGLView::MakeContext(const Format& format)
{
    // GTK gives the canvas its X window only once realised, and a context
    // can only be made current on one.
    gtk_widget_realize(static_cast<GtkWidget*>(GetHandle()));
    // The group makes the context, so it must be joined first; Leave in DestroyContext undoes
    // this.
    shareGroup = GLShareGroup::Join(this);
    context = shareGroup->MakeContext(this);
    if (!context->IsOK()) {
        // Reset so that DestroyContext, in the constructor's catch, finds no context to release.
        context.reset();
        throw std::runtime_error("Error initializing OpenGL: could not create display context.");
    }
    if (!MakeCurrent())
        throw std::runtime_error("Error initializing OpenGL: could not activate display context.");
    // Which renderer draws is known only once a context exists.
    if (!format.multisample)
        AskAboutSlowDisplay(format);
}

void CGLView::AskAboutSlowDisplay(const Format& format)
{
    // The warnings depend on whether GL_RENDERER names a software renderer and on fullColor. An
    // empty list means no question is asked.
    std::vector<std::string> warnings = SlowDisplayWarnings(IsSoftwareRenderer(GLString(GL_RENDERER)), format.fullColor);
    if (warnings.empty())
        return;
    // Declining throws out of the constructor, which destroys the window.
    if (!AskYesNo(SlowDisplayQuestion(warnings)))
        throw UserCancelledOperationException();
    OfferOptimizeVideoSettings();
}

void CGLView::CheckExtensions()
{
    // Tested once per window; multisampleSupported and swapInterval keep the results.
    if (extensionsTested)
        return;
    extensionsTested = true;
    GLExtensionSet extensions;
    auto* display = static_cast<Display*>(xDisplay);
    extensions.Add(glXQueryExtensionsString(display, DefaultScreen(display)));
    // BGRA is required because PaintFrame reads pixels as GL_BGRA.
    if (!extensions.Contains("GL_EXT_bgra"))
        throw std::runtime_error("Error initializing OpenGL: BGRA pixel format not supported.");
    multisampleSupported = extensions.Contains("GLX_ARB_multisample");
    const bool swapControl = extensions.Contains("GLX_EXT_swap_control");
    // Without the extension swapInterval stays null, and every vertical-sync call then does
    // nothing.
    if (swapControl)
        swapInterval = reinterpret_cast<void (*)(void*, unsigned long, int)>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    UserPreferences::Instance()->SetVerticalSyncSupported(swapControl);
}

void CGLView::ShowDiagnostic()
{
    // Zeroed so that a failed sysinfo reports zero bytes.
    struct sysinfo memory = {};
    sysinfo(&memory);
    // Widened to 64 bits before multiplying by mem_unit, so large memory sizes cannot overflow.
    ShowErrorMessage(DisplayDiagnosticText(GLString(GL_VENDOR), GLString(GL_RENDERER), GLString(GL_VERSION),
                                           static_cast<unsigned long long>(memory.freeram) * memory.mem_unit,
                                           static_cast<unsigned long long>(memory.totalram) * memory.mem_unit));
}

void CGLView::SetRenderer(GLRenderer* newRenderer)
{
    // Stored even when null. A null renderer makes painting draw nothing and skip the swap.
    renderer = newRenderer;
    if (!renderer)
        return;
    // Initialize sets lights and other state of the context that is
    // current: with several windows that may be another window's.
    GLWorkName work("installing a renderer in a window");
    if (!MakeCurrent())
        throw std::runtime_error(kContextError);
    renderer->Initialize();
    // The renderer gets the current client size at once, not on the next size event.
    wxSize size = GetClientSize();
    Resize(size.x, size.y);
}

void CGLView::CopyImageToClipboard()
{
    if (!MakeCurrent())
        throw std::runtime_error(kContextError);
    // Sized from the cached width and height. Thirty-two bits per pixel matches the four-byte BGRA
    // read in PaintFrame.
    DibSection image(width, height, 32);
    image.CreateSection();
    if (PaintFrame(&image))
        image.CopyToClipboard();
}

void CGLView::DestroyContext()
{
    // Stopped first, so no tick reaches a listener after the context is gone.
    StopTimer();
    if (shareGroup) {
        shareGroup->Leave(this);
        shareGroup.reset();
    }
    // A second call stops here, as does a constructor that failed before the context existed.
    if (!context)
        return;
    // Unbound only when it is the current context, so another window's binding is left alone.
    if (glxContext && glXGetCurrentContext() == glxContext) {
        glXMakeCurrent(static_cast<Display*>(xDisplay), None, nullptr);
        ReportGLContextReleased();
    }
    context.reset();
    // Cleared so that MakeCurrent cannot take its shortcut with an old handle.
    glxContext = nullptr;
}

void CGLView::Resize(int newWidth, int newHeight)
{
    // The size is kept even without a renderer, for later use by SetRenderer and
    // CopyImageToClipboard.
    width = newWidth;
    height = newHeight;
    if (!renderer)
        return;
    if (!MakeCurrent())
        throw std::runtime_error(kContextError);
    renderer->Resize(width, height);
}

void CGLView::Paint()
{
    // Paint draws at once; Redraw only queues a paint event, without erasing.
    if (IsShownOnScreen())
        PaintFrame(nullptr);
}

void CGLView::Redraw()
{
    if (IsShownOnScreen())
        Refresh(false);
}

bool CGLView::MakeCurrent()
{
    if (!context)
        return false;
    // Nothing to do when this context is already current.
    if (glxContext && glXGetCurrentContext() == glxContext)
        return true;
    // Without an X window the widget is not realised yet, and no binding is possible.
    if (GetXWindow() == 0 || !context->SetCurrent(*this))
        return false;
    // Handles are cached from the first successful bind, for the fast path, DestroyContext and
    // swap-interval calls.
    glxContext = glXGetCurrentContext();
    xDisplay = glXGetCurrentDisplay();
    ReportGLContextCurrent();
    return true;
}

void CGLView::ResizeBuffersToWindow()
{
    GLXFBConfig* config = GetGLXFBConfig();
    // With no GLX frame-buffer config there is nothing to resize.
    if (!config)
        return;
    const bool bound = ResizeWindowBuffers(static_cast<Display*>(xDisplay), *config,
                                           static_cast<GLXContext>(glxContext),
                                           [this] { return context->SetCurrent(*this); });
    // The rebind failed, so the context is reported released before the error is thrown.
    if (!bound) {
        ReportGLContextReleased();
        throw std::runtime_error(kContextError);
    }
    // Some drivers keep the swap interval with the window's buffers.
    if (swapInterval)
        SetVerticalSync(UserPreferences::Instance()->GetVerticalSync());
}

void CGLView::SetVerticalSync(bool on)
{
    if (swapInterval && xDisplay)
        swapInterval(xDisplay, GetXWindow(), on ? 1 : 0);
}

void CGLView::StartTimer(unsigned milliseconds, TimerListener* listener)
{
    // A null listener is ignored, and any running timer is left as it is.
    if (!listener)
        return;
    StopTimer();
    // wxTimer takes an int, so 3000000000 ms becomes INT_MAX. The listener is set only if the
    // start succeeded, since StopTimer has already cleared it.
    if (timer.Start(static_cast<int>(std::min<unsigned>(milliseconds, INT_MAX))))
        timerListener = listener;
}

void CGLView::StopTimer()
{
    if (timer.IsRunning())
        timer.Stop();
    timerListener = nullptr;
}

std::shared_ptr<GLTextBox> CGLView::CreateTextBox(int boxWidth, int lines, bool smallFont, int alignment)
{
    // The box is built while this window's context is current.
    if (!MakeCurrent())
        throw std::runtime_error(kContextError);
    return std::make_shared<GDIGLTextBox>(boxWidth, lines, smallFont, alignment, textBoxFonts);
}

void CGLView::PreferenceChanged(int preferenceId)
{
    if (preferenceId == PrefVerticalSync)
        SetVerticalSync(UserPreferences::Instance()->GetVerticalSync());
}

void CGLView::SwapDisplayBuffers()
{
    if (!MakeCurrent())
        throw std::runtime_error(kContextError);
    SwapAndSignal();
}

void CGLView::SwapAndSignal()
{
    wxGLCanvas::SwapBuffers();
    // PaintFrame checks this flag to resize the buffers only before the first frame.
    firstFrameDrawn = true;
    // The frame is on the screen once the server has taken it, which a
    // benchmark waiting for the first frame must not run ahead of.
    if (IsFirstFrameAwaited()) {
        XSync(static_cast<Display*>(xDisplay), False);
        SignalFirstFrame();
    }
    // Called on every swap; only the first call runs the queued work.
    FirstFrameShown();
}

void CGLView::CaptureDisplayMouse()
{
    // Capture is allowed only during a button press, where MouseDown has set buttonDown.
    if (!buttonDown)
        throw std::logic_error("The mouse can only be captured while a mouse button is down.");
    // captured lets CaptureLost tell the listener when the capture is taken away.
    captured = true;
    if (!HasCapture())
        wxWindow::CaptureMouse();
}

void CGLView::ReleaseDisplayMouse()
{
    captured = false;
    if (HasCapture())
        wxWindow::ReleaseMouse();
}

bool CGLView::PaintFrame(DibSection* image)
{
    // Stays false when the body throws, so the caller learns of the failure.
    bool painted = false;
    ReportingFailures(statusBar, [&] {
        GLWorkName work("painting a window");
        if (!MakeCurrent())
            throw std::runtime_error("Error initializing OpenGL.");
        // The context was bound while the window had no size yet.
        if (!firstFrameDrawn)
            ResizeBuffersToWindow();
        if (renderer)
            renderer->Render();
        if (image) {
            // The back buffer, before the swap: X leaves the front buffer's
            // covered pixels undefined.
            glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
            // Rows are packed tightly from the first pixel at 4-byte alignment. With 4-byte pixels
            // a row is width * 4 bytes, e.g. 404 for a width of 101.
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
            glPixelStorei(GL_PACK_SKIP_ROWS, 0);
            glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
            glReadBuffer(GL_BACK);
            // Reads the bitmap's size, starting at GL's lower-left corner.
            glReadPixels(0, 0, image->GetWidth(), image->GetHeight(), GL_BGRA, GL_UNSIGNED_BYTE, image->GetBits());
            glPopClientAttrib();
        }
        // No swap without a renderer, yet painted is still set to true.
        if (renderer)
            SwapAndSignal();
        painted = true;
    });
    return painted;
}

void CGLView::OnPaint(wxPaintEvent&)
{
    // A paint DC must exist in a paint handler even when nothing draws through it.
    wxPaintDC paintScope(this);
    PaintFrame(nullptr);
}

// Left empty so the background is never erased before the GL frame appears.
void CGLView::OnEraseBackground(wxEraseEvent&)
{
}

void CGLView::OnSize(wxSizeEvent& event)
{
    // Skipped so that wx's own size handling still runs.
    event.Skip();
    ReportingFailures(statusBar, [&] {
        wxSize size = GetClientSize();
        Resize(size.x, size.y);
    });
}
