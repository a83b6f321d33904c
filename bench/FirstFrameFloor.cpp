// The floor of the start-up benchmark: the least a wx program does to show
// one OpenGL frame, a frame with a canvas that clears itself. Once its first
// swap has reached the X server it writes one byte to the descriptor named
// by CORVANE_FIRST_FRAME_FD, as the program does, and runs on until ended.

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <unistd.h>

#include <cstdlib>

wxGLAttributes FloorAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

class FloorCanvas : public wxGLCanvas
{
public:
    explicit FloorCanvas(wxFrame* frame)
        : wxGLCanvas(frame, FloorAttributes()),
          context(this)
    {
        Bind(wxEVT_PAINT, &FloorCanvas::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC paint(this);
        SetCurrent(context);
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers();
        const char* descriptor = std::getenv("CORVANE_FIRST_FRAME_FD");
        if (descriptor && !signalled) {
            signalled = true;
            XSync(glXGetCurrentDisplay(), False);
            const char byte = 1;
            if (write(std::atoi(descriptor), &byte, 1) != 1)
                std::exit(1);
        }
    }

    wxGLContext context;
    bool signalled = false;
};

class FloorApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "First frame", wxDefaultPosition, wxSize(1024, 768));
        new FloorCanvas(frame);
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(FloorApp);

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}
