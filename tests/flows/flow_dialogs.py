#!/usr/bin/python3
"""The program's own dialogs: at start the check for updates finds a newer
build on the service and the update dialog asks, Not Now (Esc) declines,
and the server's atlas list that follows offers its atlases. From their
menus, View > Options opens the preferences, where switching two boxes and
pressing Enter writes them to the settings file, and Help > About shows
the program's name and version."""

import configparser
import os
import unittest

from program_session import FlowTest, ProgramSession, wait_until

NEWER_BUILD = 999999


def settings(session):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(os.path.join(session.config_folder, "settings.ini"), encoding="utf-8")
    return parser["Settings"]


class Dialogs(FlowTest):
    def open_dialog(self, session, program, title, window, menu_key, *item_keys):
        session.menu_command(window, menu_key, *item_keys)
        dialog = session.wait_for_windows(f"^{title}$", pid=program.pid)[0]
        session.wait_until_drawn(dialog)
        return dialog

    def test_the_update_offer_preferences_and_about(self):
        session = ProgramSession(self, settings={"AutomaticVersionCheck": "1"},
                                 service_arguments=["--offer-build", str(NEWER_BUILD)])
        program = session.start()

        # Checking for updates at start: the service offers a newer build and
        # the update dialog asks; Not Now (Esc) declines. The server's atlas
        # list, fetched next, offers the atlases not installed yet.
        update = session.wait_for_windows("^Application Update$", pid=program.pid)[0]
        session.wait_until_drawn(update)
        session.keys(update, "Escape")
        session.wait_for_windows("^Application Update$", count=0, pid=program.pid)
        offer = session.wait_for_windows("^Install Atlas$", pid=program.pid)[0]
        session.wait_until_drawn(offer)
        session.keys(offer, "Escape")
        session.wait_for_windows("^Install Atlas$", count=0, pid=program.pid)
        self.assertFalse(os.path.exists(os.path.join(session.atlases_folder, "Download")), "nothing downloaded")
        window = session.wait_for_atlas_windows(program.pid)[0]
        self.assertNotIn("FasterLowerQualityExpressorDrawing", settings(session))

        # Options is the View menu's last item; Alt and a box's letter
        # switch the box, Enter confirms the dialog.
        dialog = self.open_dialog(session, program, "Preferences", window, "v", "Up", "Return")
        session.keys(dialog, "alt+a", "alt+d", "Return")
        session.wait_for_windows("^Preferences$", count=0, pid=program.pid)
        wait_until(lambda: settings(session).get("FasterLowerQualityExpressorDrawing") == "1", 10,
                   "the preferences to be written")
        self.assertEqual(settings(session)["AutomaticVersionCheck"], "0")

        about = self.open_dialog(session, program, "About Corvane 2", window, "h", "a")
        session.keys(about, "Return")
        session.wait_for_windows("^About Corvane 2$", count=0, pid=program.pid)
        session.close_and_wait(program, window)

if __name__ == "__main__":
    unittest.main()
