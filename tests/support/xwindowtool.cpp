// xwindowtool: finds, measures, closes and photographs top-level windows of
// an X server, from the command line. The process tests and the screenshot
// script use it to handle the bench's window as a window manager and a user
// would, with no window manager running.
//
//   xwindowtool find TITLE [SECONDS]   waits (default 30 s) until a viewable
//                                      window titled TITLE exists; prints its id
//   xwindowtool geometry ID            prints WIDTHxHEIGHT
//   xwindowtool close ID               asks the window to close (WM_DELETE_WINDOW)
//   xwindowtool grab ID FILE.png       saves the window's contents
//   xwindowtool key ID KEY...          gives the window the keyboard focus and
//                                      types keys into it, each an X
//                                      keysym name with optional modifiers:
//                                      space, period, a, ctrl+q, shift+plus
//
// Exit status: 0 on success, 1 on failure (with a message on stderr), 2 on
// wrong usage. The display comes from $DISPLAY.

#include <QDeadlineTimer>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <optional>

namespace {

int lastXError = 0;

// Records X errors (e.g. a window that vanished) instead of ending the process.
int recordXError(Display *, XErrorEvent *event)
{
    lastXError = event->error_code;
    return 0;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "xwindowtool: %s\n", qPrintable(message));
    return 1;
}

QString windowTitle(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format,
                           &count, &remaining, &data) == Success
        && data && type == utf8 && format == 8) {
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    } else {
        char *name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return title;
}

bool isViewable(Display *display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes)
            && attributes.map_state == IsViewable;
}

// Searches the window tree depth first, so that a window manager's frames
// would not hide a client window.
std::optional<Window> findWindow(Display *display, Window parent, const QString &title)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (windowTitle(display, children[i]) == title && isViewable(display, children[i]))
            found = children[i];
        else
            found = findWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

int findCommand(Display *display, const QString &title, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    for (;;) {
        if (const std::optional<Window> window = findWindow(display, DefaultRootWindow(display), title)) {
            std::printf("0x%lx\n", *window);
            return 0;
        }
        if (deadline.hasExpired())
            return fail(QStringLiteral("no viewable window titled \"%1\" within %2 s")
                                .arg(title).arg(seconds));
        QThread::msleep(100);
    }
}

int geometryCommand(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return fail(QStringLiteral("no window 0x%1").arg(window, 0, 16));
    std::printf("%dx%d\n", attributes.width, attributes.height);
    return 0;
}

bool supportsDelete(Display *display, Window window, Atom deleteWindow)
{
    Atom *protocols = nullptr;
    int count = 0;
    bool supported = false;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            supported = supported || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return supported;
}

// What a window manager sends when the user clicks the close button.
int closeCommand(Display *display, Window window)
{
    const Atom wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!supportsDelete(display, window, wmDeleteWindow))
        return fail(QStringLiteral("window 0x%1 does not take WM_DELETE_WINDOW").arg(window, 0, 16));

    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return lastXError ? fail(QStringLiteral("X error %1 while closing").arg(lastXError)) : 0;
}

int grabCommand(Display *display, Window window, const QString &file)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return fail(QStringLiteral("no window 0x%1").arg(window, 0, 16));
    XImage *ximage = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                               unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!ximage)
        return fail(QStringLiteral("cannot read the contents of window 0x%1").arg(window, 0, 16));
    if (ximage->bits_per_pixel != 32) {
        XDestroyImage(ximage);
        return fail(QStringLiteral("needs a 24- or 32-bit visual"));
    }
    const QImage image(reinterpret_cast<const uchar *>(ximage->data), ximage->width,
                       ximage->height, ximage->bytes_per_line, QImage::Format_RGB32);
    const bool saved = image.save(file, "PNG");
    XDestroyImage(ximage);
    return saved ? 0 : fail(QStringLiteral("cannot write %1").arg(file));
}

// One key press and release, as the keyboard sends them to the window that
// has the focus; `key` is a keysym name ("space", "a") after any of "ctrl+",
// "shift+" and "alt+".
int keyCommand(Display *display, Window window, const QString &key)
{
    QStringList parts = key.split(QLatin1Char('+'));
    const QString name = parts.takeLast();
    unsigned int state = 0;
    for (const QString &modifier : std::as_const(parts)) {
        if (modifier == QLatin1String("ctrl"))
            state |= ControlMask;
        else if (modifier == QLatin1String("shift"))
            state |= ShiftMask;
        else if (modifier == QLatin1String("alt"))
            state |= Mod1Mask;
        else
            return fail(QStringLiteral("unknown modifier in %1").arg(key));
    }
    const KeySym keysym = XStringToKeysym(name.toLatin1().constData());
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (!keycode)
        return fail(QStringLiteral("no key %1 on this keyboard").arg(name));

    XEvent event = {};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.state = state;
    event.xkey.keycode = keycode;
    for (int type : {KeyPress, KeyRelease}) {
        event.xkey.type = type;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XSync(display, False);
    return lastXError ? fail(QStringLiteral("X error %1 while typing").arg(lastXError)) : 0;
}

std::optional<Window> parseWindow(const QString &text)
{
    bool ok = false;
    const Window window = text.toULong(&ok, 0);
    return ok ? std::optional<Window>(window) : std::nullopt;
}

int usage()
{
    std::fputs("usage: xwindowtool find TITLE [SECONDS] | geometry ID | close ID | grab ID FILE.png"
               " | key ID KEY...\n",
               stderr);
    return 2;
}

int run(Display *display, const QStringList &args)
{
    const QString command = args.value(0);
    if (command == QLatin1String("find") && (args.size() == 2 || args.size() == 3)) {
        bool ok = true;
        const int seconds = args.size() == 3 ? args[2].toInt(&ok) : 30;
        return ok ? findCommand(display, args[1], seconds) : usage();
    }
    const std::optional<Window> window = parseWindow(args.value(1));
    if (!window)
        return usage();
    if (command == QLatin1String("geometry") && args.size() == 2)
        return geometryCommand(display, *window);
    if (command == QLatin1String("close") && args.size() == 2)
        return closeCommand(display, *window);
    if (command == QLatin1String("grab") && args.size() == 3)
        return grabCommand(display, *window, args[2]);
    if (command == QLatin1String("key") && args.size() >= 3) {
        // With no window manager, the focus is ours to give; Qt makes the
        // window active when it gets it, and shortcuts work in the active window.
        XSetInputFocus(display, *window, RevertToParent, CurrentTime);
        XSync(display, False);
        QThread::msleep(200);
        for (const QString &key : args.mid(2)) {
            if (const int status = keyCommand(display, *window, key))
                return status;
        }
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty())
        return usage();

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return fail(QStringLiteral("cannot open display \"%1\"").arg(qEnvironmentVariable("DISPLAY")));
    XSetErrorHandler(recordXError);
    const int status = run(display, args);
    XCloseDisplay(display);
    return status;
}
