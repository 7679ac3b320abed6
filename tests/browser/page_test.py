"""The collection's page in headless Chromium: keys typed into the page reach the
programs, chains run inside the page, stormtrack's saved track survives a reload, and
the canvas shows the headless back-end's picture of the same keys, pixel for pixel.

Run by scripts/web.sh test, which builds the page and the native headless septet and
names them in SEPTET_PAGE_DIR and SEPTET_HEADLESS_SEPTET.
"""

import os
import shutil
import tempfile
import unittest

import browser

# From the menu: keypad, its title, a number to translate.
KEYPAD_TRANSLATION = "1 1-800-GETHELP\\r"
# From the menu: sticky (its block-letter title comes from the packed letter file), the
# first section's first two pages with their animation, back to sticky's menu, and its
# exit, which chains back to the collection's menu with sticky chosen.
STICKY_AND_BACK = "61  \\e5"
# From the menu: stormtrack, three fixes added, saved to trk.dat.
STORMTRACK_SAVE = "3{down}{down}\\r25\\r80\\r26\\r82\\r27.5\\r85\\r\\r{down}{down}{down}\\r"
# From the menu: stormtrack, the track read from trk.dat, then the fix entry, which shows
# the last fix read.
STORMTRACK_READ = "3{down}\\r{down}{down}\\r"


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page_dir = os.environ["SEPTET_PAGE_DIR"]
        cls.septet = os.environ["SEPTET_HEADLESS_SEPTET"]
        cls.server = browser.StaticServer(cls.page_dir)
        cls.driver = browser.start_chromium()

    @classmethod
    def tearDownClass(cls):
        browser.stop_chromium(cls.driver)
        cls.server.close()

    def setUp(self):
        browser.set_page_area(self.driver, 1312, 984)
        self.page = browser.Page(self.driver, self.server.url)
        self.directory = tempfile.mkdtemp(prefix="septet-browser-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def expect_headless_picture(self, keys, program=None):
        """The canvas (1312x984) shows what the headless back-end shows at scale 2 after
        the same keys. The cursor blinks on the canvas: its visible phase is awaited."""
        expected = browser.headless_picture(self.septet, keys, self.directory, program)
        last = {}

        def same():
            last["picture"] = self.page.picture()
            return browser.differing_box(last["picture"], expected) is None

        try:
            self.page.wait_until(same, "the headless picture", timeout=5)
        except AssertionError:
            saved = tempfile.mkdtemp(prefix="septet-browser-failure-")
            last["picture"].save(os.path.join(saved, "canvas.png"))
            expected.save(os.path.join(saved, "headless.png"))
            self.fail(f"after {keys!r} the canvas differs from the headless picture at "
                      f"{browser.differing_box(last['picture'], expected)}: both are in {saved}")


class KeysAndChains(BrowserTest):
    def test_the_menu_appears_and_keypad_translates_a_typed_number(self):
        self.page.open()
        self.expect_headless_picture("")
        self.page.type(KEYPAD_TRANSLATION)
        self.assertIn("NUMERIC: 1-800-4384357", self.page.screen_text())
        self.expect_headless_picture(KEYPAD_TRANSLATION)

    def test_the_menu_chains_into_sticky_and_sticky_back_to_the_menu(self):
        self.page.open()
        self.page.type("6")
        self.expect_headless_picture("6")
        self.page.type(STICKY_AND_BACK[1:])
        self.expect_headless_picture(STICKY_AND_BACK)

    def test_the_address_starts_a_program_and_numbers_print_as_on_the_desktop(self):
        # metcalc's heat index: its numbers printed by the page's own number conversion.
        keys = "490\\r50\\r"
        self.page.open("metcalc")
        self.page.type(keys)
        self.expect_headless_picture(keys, program="metcalc")


class Programs(BrowserTest):
    def test_every_program_draws_in_the_page_what_it_draws_headless(self):
        # The README's screenshots, started from the page's address: text and graphics
        # modes, the stereo board, a chart, block letters, music-paced narration.
        cases = [
            ("keypad", "x 2345\\ry"),
            ("airview", "x\\ry\\r\\r"),
            ("stormtrack", "{down}{down}\\r16\\r72\\r18.5\\r75\\r21\\r79.5\\r23.5\\r84\\r25.5\\r88\\r27\\r91\\r\\r"
                           "{down}{down}{down}{down}\\r"),
            ("sticky", "2   "),
            ("comets", "        3 2"),
        ]
        for program, keys in cases:
            with self.subTest(program=program):
                self.page.open(program)
                self.page.type(keys)
                self.expect_headless_picture(keys, program=program)

    def test_wordquiz_runs_in_the_page(self):
        # Its answers come in an order drawn from the clock: the page's picture cannot be
        # the headless one; the first question is answered and counted.
        self.page.open("wordquiz")
        self.page.type("bob\\ry   ")
        for choice in "1234":
            self.page.type(choice)
            if "1 DONE OUT OF 27 QUESTIONS." in self.page.screen_text():
                break
        self.assertIn("1 DONE OUT OF 27 QUESTIONS.", self.page.screen_text())


class Storage(BrowserTest):
    def test_a_saved_track_survives_a_reload(self):
        self.page.open()
        self.page.type(STORMTRACK_SAVE)
        self.expect_headless_picture(STORMTRACK_SAVE)
        self.driver.refresh()
        self.page.wait_for_key_wait()
        self.page.type(STORMTRACK_READ)
        self.assertEqual(self.page.row(22), "   LAST = ( 27.5 N, 85 W)")
        # The headless run reads the trk.dat its own save wrote in the same directory.
        self.expect_headless_picture(STORMTRACK_READ)

    def test_a_browser_that_refuses_its_storage_makes_a_save_say_why(self):
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            Object.defineProperty(window, 'indexedDB', {value: {
              open() { throw new DOMException('The user denied permission.', 'SecurityError'); }}});"""})
        try:
            self.page.open()
            self.assertIn("This browser keeps no files for this page", self.page.notice())
            self.page.type(STORMTRACK_SAVE)
            self.assertEqual(self.page.row(23), "Not saved: Permission denied")
            self.assertEqual(self.page.row(25), "Track kept; trk.dat left as it was.")
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})


class Picture(BrowserTest):
    def test_the_picture_keeps_4_by_3_and_its_pixels_at_any_page_size(self):
        self.page.open()
        cases = [
            # CSS area, device pixels per CSS pixel, the canvas's pixels.
            ((1000, 1200), 1, (1000, 750)),
            ((1920, 1080), 1, (1440, 1080)),
            ((800, 600), 2, (1600, 1200)),
            ((400, 300), 1, (656, 492)),  # too small to show every pixel: the page scrolls
        ]
        for (width, height), scale, (canvas_width, canvas_height) in cases:
            with self.subTest(area=(width, height), scale=scale):
                browser.set_page_area(self.driver, width, height, scale)
                self.page.wait_until(lambda: self.page.canvas_geometry()["width"] == canvas_width, "a redraw")
                geometry = self.page.canvas_geometry()
                self.assertEqual((geometry["width"], geometry["height"]), (canvas_width, canvas_height))
                # One canvas pixel on each device pixel: sharp, never smoothed.
                self.assertAlmostEqual(geometry["cssWidth"] * scale, canvas_width, delta=0.5)
                self.assertAlmostEqual(geometry["cssHeight"] * scale, canvas_height, delta=0.5)
                # Centred, or from the corner when it is larger than the page, so that
                # scrolling reaches all of it.
                self.assertAlmostEqual(geometry["left"], max(0, (width - geometry["cssWidth"]) / 2), delta=1)
                self.assertAlmostEqual(geometry["top"], max(0, (height - geometry["cssHeight"]) / 2), delta=1)

    def test_the_fullscreen_button_puts_the_picture_on_the_whole_screen(self):
        self.page.open()
        self.driver.find_element("id", "fullscreen").click()
        self.page.wait_until(lambda: self.driver.execute_script(
            "return document.fullscreenElement && document.fullscreenElement.id"), "fullscreen")
        self.assertEqual(self.driver.execute_script("return document.activeElement.id"), "screen")


class Page(BrowserTest):
    def test_sound_starts_with_the_first_key_and_plays_the_programs_tones(self):
        self.page.open()
        self.assertEqual(self.page.status()["audio"], "none")
        # metcalc beeps at a key its menu refuses.
        self.page.type("49")
        self.assertEqual(self.page.status()["audio"], "running")
        self.page.wait_until(lambda: self.page.status()["audioSamples"] > 0, "the beep's samples")

    def test_the_page_asks_only_its_own_server_for_its_own_files(self):
        self.page.open()
        resources = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(entry => entry.name)")
        for url in resources:
            self.assertTrue(url.startswith(self.server.url), url)
        requested = {path.split("?")[0] for path in self.server.requests}
        self.assertEqual(requested, {"/index.html", "/septet.js", "/septet.wasm", "/septet.data"})


if __name__ == "__main__":
    unittest.main()
