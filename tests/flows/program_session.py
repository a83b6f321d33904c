"""The harness of the end-to-end flows: the real program on a private Xvfb,
with a home, settings and atlases of its own and the stand-in service on a
free loopback port, driven with xdotool and looked at through screenshots.

Each flow is a unittest module whose test case is a FlowTest; CTest
starts it with the program, the service and the service's data folder in
the environment:

    CORVANE_PROGRAM        the program to run
    CORVANE_SERVICE        tools/corvane-demo-service
    CORVANE_SERVICE_ROOT   the service's data, kept between runs
    CORVANE_FLOW_FAILURES  where a failed flow's homes are kept
    CORVANE_TEST_DEADLINE  when the flow ends itself, before CTest kills it
"""

import colorsys
import csv
import io
import os
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import xml.etree.ElementTree as ElementTree
import zipfile

import numpy
from PIL import Image, ImageChops

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "..", "tools"))
sys.path.insert(0, os.path.join(_HERE, "..", "fixtures"))

import deadline  # noqa: E402
from check_program_window import ask_to_close, shown_popups, start_private_server  # noqa: E402
from demo_atlas.catalogue import BY_ID  # noqa: E402

# Texts of a sanitizer or toolkit report: any of them fails a flow.
FAULT_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "assertion failed",
                 "terminate called", "Segmentation fault")

# Settings that keep start-up from asking or fetching anything the flow did
# not ask for: a multisample window is not examined for speed on the
# software display, and neither the version check nor the first-run atlas
# list starts.
QUIET_SETTINGS = {"Multisample": "4", "AskedOptimizeVideoSettings": "1", "AutomaticVersionCheck": "0",
                  "LastVersionRun": "1000000"}

# The titles of atlas windows; message boxes are named "Corvane 2" alone.
ATLAS_WINDOW = " - Corvane 2$"


class ProgramEnded(AssertionError):
    """The program a wait looked to has ended: waiting on is in vain."""


def wait_until(condition, timeout, what):
    """condition()'s first true value, polled until timeout seconds pass."""
    deadline.step(f"waiting up to {timeout} s for {what}")
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"waited {timeout} s for {what}")
        time.sleep(0.2)


def process_ended(pid):
    """Whether a process that is not our child has ended (gone, or a zombie
    its new parent has not reaped yet)."""
    try:
        with open(f"/proc/{pid}/stat") as status:
            return status.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def ontology_rows(atlas_folder):
    """The rows of the atlas's ontology file, each a dictionary by column."""
    with open(os.path.join(atlas_folder, "ontology_v2.csv"), newline="", encoding="utf-8") as source:
        return list(csv.DictReader(source))


def row_colour(row):
    """The (r, g, b) colour of a row of the ontology file."""
    return int(row["red"]), int(row["green"]), int(row["blue"])


def structure_colours(atlas_folder):
    """The colours of the atlas's structures, from its ontology file."""
    return [row_colour(r) for r in ontology_rows(atlas_folder)]


def hue_counts(image, colours, tolerance=0.03, min_saturation=0.25):
    """For each of the colours, how many pixels of the image share its hue:
    lit surfaces change a colour's brightness and saturation, not its hue,
    while the toolkit's greys have no hue at all."""
    wanted = []
    for red, green, blue in colours:
        hue, _, saturation = colorsys.rgb_to_hls(red / 255, green / 255, blue / 255)
        if saturation >= min_saturation:
            wanted.append(hue)
    counts = [0] * len(wanted)
    histogram = image.convert("RGB").getcolors(image.width * image.height)
    for count, (red, green, blue) in histogram:
        hue, lightness, saturation = colorsys.rgb_to_hls(red / 255, green / 255, blue / 255)
        if saturation < min_saturation or lightness < 0.08 or lightness > 0.92:
            continue
        for i, target in enumerate(wanted):
            if min(abs(hue - target), 1 - abs(hue - target)) <= tolerance:
                counts[i] += count
    return counts


def _special_files(folder, names):
    """The names of a folder that are neither files nor folders (the
    program's sockets), which a copy skips."""
    modes = {name: os.lstat(os.path.join(folder, name)).st_mode for name in names}
    return [name for name, mode in modes.items() if not stat.S_ISREG(mode) and not stat.S_ISDIR(mode)]


class FlowTest(unittest.TestCase):
    """A flow's test case. The homes of its sessions hold what explains a
    failure: the program's settings, bookmarks and standard error, and the
    service's log of the requests it answered. A failed flow keeps them in
    the folder CORVANE_FLOW_FAILURES names (or where they are) and says
    where; a flow that passes removes them."""

    def run(self, result=None):
        result = result if result is not None else self.defaultTestResult()
        failures_before = len(result.failures) + len(result.errors)
        self.homes = []
        kept = os.environ.get("CORVANE_FLOW_FAILURES")
        if kept:
            # What an earlier failure left would pass for this run's.
            shutil.rmtree(kept, ignore_errors=True)
        try:
            return super().run(result)
        finally:
            deadline.disarm()
            if len(result.failures) + len(result.errors) == failures_before:
                for home in self.homes:
                    shutil.rmtree(home, ignore_errors=True)
            else:
                for home in self.homes:
                    self._keep(home, kept)

    @staticmethod
    def _keep(home, folder):
        if folder:
            target = os.path.join(folder, os.path.basename(home))
            shutil.copytree(home, target, symlinks=True, ignore=_special_files)
            shutil.rmtree(home, ignore_errors=True)
        else:
            target = home
        print(f"The failed flow's home, with the program's standard error and the service's log, is kept in "
              f"{target}", file=sys.stderr)


class Program:
    """One run of the program; its standard error goes to a file. It
    signals its first frame through a pipe of its own: a second start that
    hands over and ends closes its pipe unwritten, and the instances the
    program starts itself inherit none."""

    def __init__(self, session, arguments, name):
        self.session = session
        self.error_path = os.path.join(session.home, f"{name}.stderr")
        frame_read, frame_write = os.pipe()
        environment = dict(session.environment, CORVANE_FIRST_FRAME_FD=str(frame_write))
        try:
            with open(self.error_path, "w") as errors:
                self.process = subprocess.Popen([session.program] + list(arguments), cwd=session.home,
                                                env=environment, stdout=subprocess.DEVNULL, stderr=errors,
                                                pass_fds=[frame_write])
        except BaseException:
            os.close(frame_read)
            raise
        finally:
            os.close(frame_write)
        self.first_frame = os.fdopen(frame_read, "rb", buffering=0)

    @property
    def pid(self):
        return self.process.pid

    def errors(self):
        with open(self.error_path, encoding="utf-8", errors="replace") as errors:
            return errors.read()

    def wait_for_first_frame(self, timeout):
        """Waits until the program's first frame of its scene has reached
        the X server. Until then a sanitized program on a busy machine is
        still building its window, and a key typed into it waits unread."""
        if self.first_frame.closed:
            return
        deadline.step(f"waiting up to {timeout} s for the first frame of program {self.pid}")
        try:
            if not select.select([self.first_frame], [], [], timeout)[0]:
                raise AssertionError(f"waited {timeout} s for the first frame of program {self.pid}\n"
                                     f"{self.session.display_report(self.pid)}")
            if self.first_frame.read(1) != b"\x01":
                raise AssertionError(f"program {self.pid} ended its first-frame signal without a frame\n"
                                     f"{self.session.display_report(self.pid)}")
        finally:
            self.first_frame.close()

    def wait(self, timeout):
        """The exit status, once the program has ended by itself."""
        deadline.step(f"waiting up to {timeout} s for program {self.pid} to end")
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not end within {timeout} s:\n{self.errors()}") from None

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        self.first_frame.close()


class ProgramSession:
    """A private Xvfb, home and service, torn down by the test's clean-ups.

    atlases: the catalogue ids of the demo atlases installed before the
    program starts, downloaded from the service as the program's installer
    would and unpacked with zipfile. service_arguments go to the service.
    settings are written over QUIET_SETTINGS."""

    def __init__(self, test, atlases=(9001,), settings=None, service_arguments=()):
        if not isinstance(test, FlowTest):
            raise TypeError("a flow's test case derives from FlowTest, which keeps its home when it fails")
        self.test = test
        self.program = os.environ["CORVANE_PROGRAM"]
        self.programs = []
        self.adopted = []
        deadline.arm(lambda: self.display_report(None))
        self.home = tempfile.mkdtemp(prefix="corvane-flow-")
        test.homes.append(self.home)
        self.server_log = os.path.join(self.home, "xvfb.log")
        self.server, self.display = start_private_server(self.server_log)
        test.addCleanup(self._stop_process, self.server)
        self.service_base = self._start_service(service_arguments)
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.config_folder = os.path.join(self.home, ".config", "Orvex", "Corvane 2")
        self.atlases_folder = os.path.join(self.home, ".local", "share", "Orvex", "Corvane 2", "Atlases")
        os.makedirs(self.config_folder)
        os.makedirs(self.atlases_folder)
        self.environment = dict(os.environ, DISPLAY=self.display, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                                XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                                XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                                XDG_CACHE_HOME=os.path.join(self.home, ".cache"), no_proxy="127.0.0.1",
                                NO_AT_BRIDGE="1")
        # GTK keeps its start-up allocations for the life of the process.
        self.environment["ASAN_OPTIONS"] = self.environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        for atlas_id in atlases:
            self.install_atlas(atlas_id)
        self.write_settings(dict(QUIET_SETTINGS, Host=self.service_base, **(settings or {})))
        test.addCleanup(self._stop_programs)

    # ---- set-up ----

    def _start_service(self, arguments):
        deadline.step("starting the service")
        # The service logs each request as it starts to answer it.
        self.service_log = os.path.join(self.home, "service.log")
        with open(self.service_log, "w") as log:
            service = subprocess.Popen([sys.executable, os.environ["CORVANE_SERVICE"], "--root",
                                        os.environ["CORVANE_SERVICE_ROOT"], "--port", "0"] + list(arguments),
                                       stdout=subprocess.PIPE, stderr=log, text=True,
                                       env=dict(os.environ, CORVANE_SERVICE_LOG="1"))
        self.test.addCleanup(self._stop_process, service)
        base = service.stdout.readline().strip()
        if not base.startswith("http://127.0.0.1:"):
            raise RuntimeError(f"the service printed {base!r} as its address")
        return base

    def fetch(self, path, timeout=300):
        with urllib.request.urlopen(self.service_base + path, timeout=timeout) as answer:
            return answer.read()

    def requested_paths(self):
        """The paths the service was asked for, in order."""
        with open(self.service_log, encoding="utf-8", errors="replace") as log:
            return [line.split('"GET ', 1)[1].split(" ", 1)[0] for line in log if '"GET ' in line]

    def install_atlas(self, atlas_id):
        deadline.step(f"installing atlas {atlas_id} from the service")
        atlas = BY_ID[atlas_id]
        package = self.fetch(f"/Corvane2/atlases/{atlas.package_name}")
        with zipfile.ZipFile(io.BytesIO(package)) as archive:
            archive.extractall(self.atlas_folder(atlas_id))

    def atlas_folder(self, atlas_id):
        return os.path.join(self.atlases_folder, BY_ID[atlas_id].name)

    def write_settings(self, values):
        path = os.path.join(self.config_folder, "settings.ini")
        lines = ["[Settings]"] + [f"{name.replace(' ', chr(92) + ' ')}={value}" for name, value in values.items()]
        with open(path, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")

    def bookmarks_file(self):
        return os.path.join(self.config_folder, "Bookmarks.xml")

    # ---- running ----

    def start(self, *arguments):
        program = Program(self, arguments, f"run{len(self.programs) + 1}")
        self.programs.append(program)
        return program

    def adopt(self, window):
        """The process of a window the program started itself, ended with
        the session; its pid."""
        pid = int(self.xdotool("getwindowpid", window).strip())
        self.adopted.append(pid)
        return pid

    def _stop_programs(self):
        for program in self.programs:
            program.stop()
        for pid in self.adopted:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    @staticmethod
    def _stop_process(process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        for stream in (process.stdout, process.stderr):
            if stream:
                stream.close()

    def assert_no_fault(self, program):
        errors = program.errors()
        for report in FAULT_REPORTS:
            self.test.assertNotIn(report, errors, errors)

    def close_and_wait(self, program, window, timeout=30):
        """Closes a window as a window manager's close button does and waits
        for the program to end cleanly."""
        ask_to_close(self.display, int(window))
        status = program.wait(timeout)
        self.test.assertEqual(status, 0, program.errors())
        self.assert_no_fault(program)

    # ---- looking and typing ----

    def xdotool(self, *arguments, check=True):
        done = subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.environment,
                              capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, arguments))}: {done.stderr}")
        return done.stdout

    def windows(self, name, pid=None):
        """The visible windows whose title matches the regular expression."""
        arguments = ["search", "--all", "--onlyvisible", "--name", name]
        if pid is not None:
            arguments[1:1] = ["--pid", pid]
        return self.xdotool(*arguments, check=False).split()

    # Generous, as it only bounds a failure: beside a parallel build a first
    # window took past 45 s to show.
    def wait_for_windows(self, name, count=1, timeout=120, pid=None):
        ended = [program for program in self.programs if program.pid == pid]

        def found():
            windows = self.windows(name, pid)
            if len(windows) == count:
                return (windows,)
            # A program that has ended shows no more windows.
            if ended and ended[0].process.poll() is not None:
                raise ProgramEnded(f'program {pid} ended before it showed {count} window(s) named "{name}"\n'
                                   f"{self.display_report(pid)}")
            return None
        try:
            return wait_until(found, timeout, f'{count} window(s) named "{name}"')[0]
        except ProgramEnded:
            raise
        except AssertionError as failure:
            raise AssertionError(f"{failure}\n{self.display_report(pid)}") from None

    def display_report(self, pid):
        """What the display and the programs showed when an expected window
        did not come or the flow ran out of time, so that the failure says
        why."""
        listing = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=self.environment,
                                 capture_output=True, text=True, timeout=30)
        titles = [self.xdotool("getwindowname", w, check=False).strip() for w in listing.stdout.split()]
        status = self.server.poll()
        with open(self.server_log, encoding="utf-8", errors="replace") as log:
            server_said = log.read()[-2000:]
        report = [f"X server {self.display}: {'running' if status is None else f'ended with {status}'}"
                  + (f", said:\n{server_said}" if server_said.strip() else ""),
                  f"visible windows: {titles}" + (f" ({listing.stderr.strip()})" if listing.stderr.strip() else "")]
        for program in self.programs:
            if pid is None or program.pid == pid:
                status = program.process.poll()
                report.append(f"program {program.pid}: {'running' if status is None else f'ended with {status}'}")
                report.append(program.errors()[-3000:])
        return "\n".join(report)

    def wait_for_atlas_windows(self, pid, count=1, timeout=120):
        """The atlas windows ("<atlas> - Corvane 2") of a process, once there
        are `count` of them and, for a program the session started, once its
        first frame has shown: what a user waits for before reaching for
        the menus."""
        windows = self.wait_for_windows(ATLAS_WINDOW, count, timeout, pid)
        for program in self.programs:
            if program.pid == pid:
                program.wait_for_first_frame(timeout)
        return windows

    def title(self, window):
        return self.xdotool("getwindowname", window).strip()

    def focused_window(self):
        return int(self.xdotool("getwindowfocus", check=False).strip() or 0)

    def focus(self, window):
        """Gives a window the keyboard and waits until the server reports
        it focused: without a window manager it only takes the focus. The
        program reads the focus change before any key typed after it."""
        if self.focused_window() != int(window):
            self.xdotool("windowfocus", "--sync", window)
            wait_until(lambda: self.focused_window() == int(window), 30, f"window {window} to take the keyboard")

    def keys(self, window, *keys):
        """Types key combinations into a window."""
        self.focus(window)
        self.press(*keys)

    def press(self, *keys):
        """Types key combinations into whatever has the keyboard."""
        self.xdotool("key", "--clearmodifiers", "--delay", "50", *keys)

    def open_menu(self, window, key):
        """Opens a menu of the window's menu bar (Alt and its letter); the
        menu's window, once it is mapped and so holds the keyboard."""
        before = shown_popups(self.display)
        self.keys(window, f"alt+{key}")
        return wait_until(lambda: shown_popups(self.display) - before, 30, f"the menu of Alt+{key} in window {window}")

    def menu_command(self, window, menu_key, *item_keys):
        """Runs a menu item from the keyboard: Alt and the menu's letter open
        the menu, then the item's letter (or keys that move to the item and
        choose it). A letter before the last key opens a submenu. Waits
        until the menus have closed."""
        menus = self.open_menu(window, menu_key)
        for index, key in enumerate(item_keys):
            last = index == len(item_keys) - 1
            before = shown_popups(self.display)
            self.press(key)
            if len(key) == 1 and not last:
                menus |= wait_until(lambda: shown_popups(self.display) - before, 30, f"the submenu of {key}")
        wait_until(lambda: not shown_popups(self.display) & menus, 30, "the menus to close")

    def wait_until_drawn(self, window, timeout=30):
        """Waits until a dialog has drawn itself, and so placed its focus:
        mostly the light face of the desktop's theme, not the dark scene
        behind it."""
        def drawn():
            return (numpy.asarray(self.screenshot(window).convert("L")) > 200).mean() > 0.5
        wait_until(drawn, timeout, f"dialog {window} to be drawn")

    def type_text(self, window, text):
        self.focus(window)
        self.xdotool("type", "--delay", "20", text)

    def add_bookmark(self, program, window, name):
        """Adds a bookmark through the window's New Bookmark dialog."""
        self.keys(window, "ctrl+d")
        dialog = self.wait_for_windows("^Bookmark$", pid=program.pid)[0]
        self.wait_until_drawn(dialog)
        self.type_text(dialog, name)
        self.keys(dialog, "Return")
        self.wait_for_windows("^Bookmark$", count=0, pid=program.pid)

    def bookmark_names(self):
        """The names of the bookmarks in the bookmarks file, in file order."""
        return [b.get("name") for b in ElementTree.parse(self.bookmarks_file()).getroot().iter("Bookmark")]

    def choose_atlas(self, pid, row):
        """Opens the atlas of a row of the atlas chooser that the process
        shows (rows in the order of the atlas set: by name)."""
        dialog = self.wait_for_windows("^Atlases$", pid=pid)[0]
        self.wait_until_drawn(dialog)
        self.keys(dialog, "Home", *(["Down"] * row), "Return")
        self.wait_for_windows("^Atlases$", count=0, pid=pid)

    def screenshot(self, window):
        done = subprocess.run(["import", "-window", str(window), "png:-"], env=self.environment,
                              capture_output=True, timeout=30)
        if done.returncode != 0:
            raise AssertionError(f"import: {done.stderr.decode(errors='replace')}")
        return Image.open(io.BytesIO(done.stdout))

    def gl_area(self, window):
        """The window's OpenGL area: its largest child X window (GTK draws
        the other controls into the frame's own window)."""
        tree = subprocess.run(["xwininfo", "-tree", "-id", str(window)], env=self.environment, capture_output=True,
                              text=True, timeout=30).stdout
        children = []
        for line in tree.splitlines():
            match = re.match(r"\s+(0x[0-9a-f]+) .*\)\s+([0-9]+)x([0-9]+)\+", line)
            if match:
                children.append((int(match.group(2)) * int(match.group(3)), int(match.group(1), 16)))
        return max(children)[1] if children else None

    def structure_hues(self, window, atlas_id, share=0.01):
        """How many of the atlas's structure colours each cover at least
        `share` of the window's OpenGL area (the compass and the texts of an
        empty scene cover far less)."""
        area = self.gl_area(window)
        if area is None:
            return 0
        image = self.screenshot(area)
        counts = hue_counts(image, structure_colours(self.atlas_folder(atlas_id)))
        return sum(1 for c in counts if c >= share * image.width * image.height)

    def wait_for_empty_scene(self, window, atlas_id, timeout=60):
        """Waits until a new window has drawn its scene, which shows no
        structure yet; the window takes keys from then on."""
        wait_until(lambda: self.structure_hues(window, atlas_id) == 0 or None, timeout,
                   f"the empty scene of window {window}")

    def show_structures(self, window, atlas_id, at_least=3, timeout=60):
        """Shows the outer structures (Atlas menu) and waits until the
        window's OpenGL area shows at least `at_least` of their colours.

        A window opens with no structure shown. Until its first frame, its
        area holds what the screen showed there before (another window's
        scene, say): the empty scene comes first."""
        self.wait_for_empty_scene(window, atlas_id, timeout)
        self.menu_command(window, "a", "s")
        return wait_until(lambda: self.structure_hues(window, atlas_id) >= at_least, timeout,
                          f"{at_least} structure colours of atlas {atlas_id} in window {window}")

    # ---- window manager, clipboard and desktop ----

    def start_window_manager(self):
        """Runs openbox on the session's display, as a plain X session
        would, once it manages windows."""
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.test.addCleanup(self._stop_process, manager)

        def managing():
            done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.environment,
                                  capture_output=True, text=True, timeout=30)
            return "window id" in done.stdout
        wait_until(managing, 30, "the window manager")

    def geometry(self, window):
        """(x, y, width, height) of a window's own area on the screen,
        without a window manager's frame."""
        values = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return tuple(int(values[name]) for name in ("X", "Y", "WIDTH", "HEIGHT"))

    def clipboard(self, target):
        """The clipboard's contents as `target` ("TARGETS", "image/png",
        ...), read as another program reads them; None when not offered."""
        done = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], env=self.environment,
                              capture_output=True, timeout=30)
        return done.stdout if done.returncode == 0 else None

    def desktop_environment(self):
        """The session's environment as a plain X session without a desktop
        of its own gives the xdg tools: their generic mode."""
        environment = dict(self.environment)
        for name in ("XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                     "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "XDG_DATA_DIRS", "BROWSER"):
            environment.pop(name, None)
        return environment

    def desktop_tool(self, *arguments, timeout=60):
        """Runs an xdg or gio tool in the desktop environment; (status,
        output)."""
        done = subprocess.run(list(arguments), env=self.desktop_environment(), capture_output=True, text=True,
                              timeout=timeout)
        return done.returncode, (done.stdout + done.stderr).strip()

    # ---- pointing ----

    def area_geometry(self, window):
        """The screen position and size (x, y, width, height) of the
        window's OpenGL area."""
        area = self.gl_area(window)
        if area is None:
            raise AssertionError(f"window {window} has no OpenGL area")
        return self.screen_rectangle(area)

    def screen_rectangle(self, window):
        """Where an X window lies on the screen: (x, y, width, height)."""
        info = subprocess.run(["xwininfo", "-id", str(window)], env=self.environment, capture_output=True,
                              text=True, timeout=30).stdout
        values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?[0-9]+)", info, re.M))
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
                int(values["Height"]))

    def click_at(self, x, y):
        """A left click at a point of the screen."""
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", "1")

    def side_panel_width(self, window):
        """The width of the side panel, which takes the window's right from
        the OpenGL area's right edge on."""
        x, _, width, _ = self.screen_rectangle(window)
        area_x, _, area_width, _ = self.area_geometry(window)
        return x + width - (area_x + area_width)

    def side_panel_point(self, window, down):
        """A point of the side panel right of the OpenGL area, two thirds
        across, `down` (0 to 1) of the area's height from its top: the
        structure or bookmark tree."""
        x, y, width, height = self.area_geometry(window)
        return x + width + self.side_panel_width(window) * 2 // 3, y + int(height * down)

    def click(self, window, x, y, button=1):
        """A click (left by default) at a point of a window, counted from its
        top left."""
        self.xdotool("mousemove", "--window", window, "--sync", x, y)
        self.xdotool("click", button)

    def child_rectangle(self, window, child):
        """Where a child X window lies in a window: (x, y, width, height)."""
        outer = self.screen_rectangle(window)
        inner = self.screen_rectangle(child)
        return inner[0] - outer[0], inner[1] - outer[1], inner[2], inner[3]

    # ---- finding the toolkit's controls ----

    def side_panel_boxes(self, window):
        """The white boxes of the side panel, top to bottom, as (left, top,
        right, bottom) in the window: its lists and the find field, which a
        column near the panel's right edge crosses clear of their texts. The
        window draws its controls seconds after its scene on a busy machine:
        none before that."""
        pixels = numpy.asarray(self.screenshot(window).convert("RGB"))
        x, y, width, _ = self.child_rectangle(window, self.gl_area(window))
        column = x + width + self.side_panel_width(window) * 7 // 8
        return [white_box(pixels, column, y + top, y + bottom) for top, bottom in white_runs(pixels[y:, column])]

    def click_into_field(self, window, box):
        """Clicks into a text field of a window, given as its white box, and
        waits until the field shows that it has the keyboard: the focus ring
        changes its edge."""
        self.focus(window)

        def edge():
            return field_edge(numpy.asarray(self.screenshot(window).convert("RGB")), box)
        unfocused = edge()
        left, top, right, bottom = box
        self.click(window, (left + right) // 2, (top + bottom) // 2)
        wait_until(lambda: (edge() != unfocused).any(axis=-1).mean() > 0.2, 30,
                   f"the text field at {box} to take the keyboard")


def white_runs(line, least=8):
    """(first, last) of each run of at least `least` white pixels along a
    line of RGB pixels: the insides of text fields and lists."""
    white = numpy.concatenate(([False], numpy.asarray(line).min(axis=-1) >= 250, [False]))
    edges = numpy.flatnonzero(white[1:] != white[:-1])
    return [(int(first), int(end) - 1) for first, end in zip(edges[::2], edges[1::2]) if end - first >= least]


def white_box(pixels, x, top, bottom):
    """The white box (left, top, right, bottom) of an image's pixels whose
    column x runs white from top to bottom, its width read along its top
    row, above any text it shows."""
    return next((first, top, last, bottom) for first, last in white_runs(pixels[top], 1) if first <= x <= last)


def field_edge(pixels, box):
    """The pixels of a white box's edge and of the border just outside it,
    which a focus ring draws over."""
    left, top, right, bottom = box
    outer = pixels[top - 1:bottom + 2, left - 1:right + 2]
    return numpy.concatenate([outer[:2].reshape(-1, 3), outer[-2:].reshape(-1, 3),
                              outer[:, :2].reshape(-1, 3), outer[:, -2:].reshape(-1, 3)])


# ---- looking at and handling the 3-D view ----

# The corner of the OpenGL area that the compass takes (its box, in pixels).
COMPASS_BOX = 190


def changed_fraction(before, after, threshold=24):
    """The share of pixels that differ by more than threshold between two
    screenshots of one size."""
    difference = ImageChops.difference(before.convert("RGB"), after.convert("RGB")).convert("L")
    changed = sum(count for value, count in enumerate(difference.histogram()) if value > threshold)
    return changed / (before.width * before.height)


def scene_pixels(image):
    """The RGB pixels of a screenshot of the OpenGL area as an int array,
    the compass's corner blacked out."""
    pixels = numpy.asarray(image.convert("RGB")).astype(int)
    pixels[:COMPASS_BOX, -COMPASS_BOX:] = 0
    return pixels


def lit_share(image, floor=40):
    """The share of the scene's pixels that are not (nearly) black."""
    return float((scene_pixels(image).max(axis=2) > floor).mean())


def tinted_share(image, floor=40, chroma=20):
    """The share of the scene's pixels that are lit and coloured, not grey."""
    pixels = scene_pixels(image)
    brightest, darkest = pixels.max(axis=2), pixels.min(axis=2)
    return float(((brightest > floor) & (brightest - darkest > chroma)).mean())


def white_share(image, floor=230):
    """The share of the scene's pixels that are (nearly) white."""
    return float((scene_pixels(image).min(axis=2) > floor).mean())


def place_pointer(session, area, share_x, share_y):
    """Moves the pointer to a point of a window given as shares of its
    width and height; the point in the window's pixels."""
    width, height = session.screenshot(area).size
    point = (int(width * share_x), int(height * share_y))
    session.xdotool("mousemove", "--window", area, *point)
    return point


def drag(session, area, button, start, end, steps=10):
    """Drags with a mouse button held from one point of a window to
    another, in steps, and lets go after a pause (a quick release would
    leave the view spinning)."""
    session.xdotool("mousemove", "--window", area, *start)
    session.xdotool("mousedown", button)
    for step in range(1, steps + 1):
        session.xdotool("mousemove", "--window", area, start[0] + (end[0] - start[0]) * step // steps,
                        start[1] + (end[1] - start[1]) * step // steps)
        time.sleep(0.05)
    time.sleep(0.4)
    session.xdotool("mouseup", button)


def wheel(session, area, point, clicks):
    """Turns the mouse wheel over a point of a window: away from the user
    (up) for positive clicks."""
    session.xdotool("mousemove", "--window", area, *point)
    for _ in range(abs(clicks)):
        session.xdotool("click", 4 if clicks > 0 else 5)
        time.sleep(0.1)


def wait_for_scene(session, area, condition, what, timeout=30):
    """The first screenshot of the OpenGL area for which condition holds."""
    def shot():
        image = session.screenshot(area)
        return image if condition(image) else None
    return wait_until(shot, timeout, what)


def hue_share(image, colour, tolerance=0.04):
    """The share of the scene's lit, coloured pixels that have the hue of
    colour (red, green, blue bytes)."""
    scene = Image.fromarray(scene_pixels(image).astype("uint8"))
    coloured = tinted_share(image) * image.width * image.height
    return hue_counts(scene, [colour], tolerance)[0] / coloured if coloured else 0.0


def crop_share(image, box, test):
    """The share of the pixels inside box (left, top, right, bottom) of an
    image for which test(red, green, blue) arrays holds."""
    pixels = numpy.asarray(image.convert("RGB").crop(box)).astype(int)
    return float(test(pixels[..., 0], pixels[..., 1], pixels[..., 2]).mean())


def thin_shapes(image, length=60, fill=0.15, floor=50):
    """How many connected lit shapes of the scene are long and thin (lines),
    not glyphs or blobs of glyphs: at least `length` pixels across, filling
    less than `fill` of their bounding box. The compass, the threshold
    control's corner and the bottom line of text are left out."""
    from skimage.measure import label, regionprops
    pixels = scene_pixels(image)
    pixels[-COMPASS_BOX:, -COMPASS_BOX - 10:] = 0
    pixels[-30:, :] = 0
    count = 0
    for shape in regionprops(label(pixels.max(axis=2) > floor, connectivity=2)):
        height, width = shape.bbox[2] - shape.bbox[0], shape.bbox[3] - shape.bbox[1]
        if max(height, width) >= length and shape.area < fill * height * width:
            count += 1
    return count
