"""The collection's page in headless Chromium, for the browser test and the measurement.

A static server on 127.0.0.1 (a random port from 20000 to 60000) serves the page's
folder and notes every request. Chromium is started headless with a new empty profile
and without its background connections (they would be refused on a closed network); as
root it also needs --no-sandbox. The browser is found on PATH (chromium,
chromium-browser, google-chrome) unless SEPTET_CHROMIUM names it, and its driver
likewise (chromedriver, or SEPTET_CHROMEDRIVER).

Keys are written as in a headless key script (\\r Enter, \\e Escape, \\b Backspace,
{up} ...), so that one text drives both the page and the headless reference run.
"""

import base64
import io
import os
import shutil
import subprocess
import tempfile
import time

from PIL import Image, ImageChops
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from static_server import StaticServer  # noqa: F401 (the tests take it from here)


def find_program(setting, names):
    if os.environ.get(setting):
        return os.environ[setting]
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError(f"none of {', '.join(names)} is on PATH: install it or name it in {setting}")


def start_chromium(width=1312, height=984, scale=1):
    """Headless Chromium whose page area is width x height CSS pixels at `scale` device
    pixels each."""
    options = webdriver.ChromeOptions()
    options.binary_location = find_program("SEPTET_CHROMIUM", ["chromium", "chromium-browser", "google-chrome"])
    profile = tempfile.mkdtemp(prefix="septet-chromium-")
    for argument in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     f"--user-data-dir={profile}", "--autoplay-policy=user-gesture-required"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(find_program("SEPTET_CHROMEDRIVER", ["chromedriver"]))
    driver = webdriver.Chrome(service=service, options=options)
    driver.septet_profile = profile
    set_page_area(driver, width, height, scale)
    return driver


def set_page_area(driver, width, height, scale=1):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})


def stop_chromium(driver):
    profile = driver.septet_profile
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)


_named_keys = {"up": Keys.ARROW_UP, "down": Keys.ARROW_DOWN, "left": Keys.ARROW_LEFT, "right": Keys.ARROW_RIGHT,
               "home": Keys.HOME, "end": Keys.END, "pgup": Keys.PAGE_UP, "pgdn": Keys.PAGE_DOWN,
               "ins": Keys.INSERT, "del": Keys.DELETE}
_escapes = {"r": Keys.ENTER, "e": Keys.ESCAPE, "b": Keys.BACKSPACE, "t": Keys.TAB, "\\": "\\", "{": "{"}


def browser_keys(script):
    """The keys of a headless key script (the subset the tests use), for the browser."""
    keys = []
    index = 0
    while index < len(script):
        c = script[index]
        if c == "\\":
            keys.append(_escapes[script[index + 1]])
            index += 2
        elif c == "{":
            close = script.index("}", index)
            keys.append(_named_keys[script[index + 1:close]])
            index = close + 1
        else:
            keys.append(c)
            index += 1
    return keys


class Page:
    """The collection's page in a browser tab."""

    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def open(self, query=""):
        self.driver.get(self.url + "index.html" + (f"?{query}" if query else ""))
        self.wait_for_key_wait()

    def status(self):
        return self.driver.execute_script("return Module.septetStatus ? Module.septetStatus() : null")

    def screen_text(self):
        return self.driver.execute_script("return Module.septetScreenText()")

    def row(self, number):
        return self.screen_text().split("\n")[number - 1].rstrip()

    def notice(self):
        return self.driver.execute_script("return document.querySelector('#notice span').textContent")

    def wait_until(self, condition, what, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}; the page's status: {self.status()}")
            time.sleep(0.02)

    def wait_for_key_wait(self, keys_taken=None, timeout=30):
        """Until the program waits for a key with none of the page's keys left to take
        (and has taken `keys_taken` keys, when given)."""
        def waiting():
            status = self.status()
            return status and status["waitsForKey"] and (keys_taken is None or status["keysTaken"] >= keys_taken)
        self.wait_until(waiting, "a key wait", timeout)

    def type(self, script):
        """Types the keys one at a time, each when the program waits for a key, as the
        headless back-end types a script."""
        for key in browser_keys(script):
            self.wait_for_key_wait()
            taken = self.status()["keysTaken"]
            ActionChains(self.driver).send_keys(key).perform()
            self.wait_for_key_wait(keys_taken=taken + 1)

    def picture(self):
        data = self.driver.execute_script("return document.getElementById('screen').toDataURL('image/png')")
        return Image.open(io.BytesIO(base64.b64decode(data.split(",", 1)[1]))).convert("RGB")

    def canvas_geometry(self):
        return self.driver.execute_script("""
            const canvas = document.getElementById('screen');
            const box = canvas.getBoundingClientRect();
            return {width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
                    left: box.left, top: box.top};""")


def headless_picture(septet, keys, directory, program=None, scale=2):
    """The headless back-end's final picture of the same keys: the collection's menu (or
    `program` started from it) run in `directory`."""
    out = os.path.join(directory, "headless.png")
    command = ([septet] + ([program] if program else []) + ["--headless"] + (["--keys", keys] if keys else []) +
               ["--screenshot", out, "--scale", str(scale)])
    run = subprocess.run(command, cwd=directory, capture_output=True, text=True, timeout=120)
    if run.returncode not in (0, 3) or not os.path.exists(out):
        raise AssertionError(f"{' '.join(command)} failed ({run.returncode}): {run.stderr}")
    with Image.open(out) as image:
        picture = image.convert("RGB")
    os.remove(out)
    return picture


def differing_box(a, b):
    """None when the two pictures are the same, else the box of the pixels that differ
    (or the two sizes)."""
    if a.size != b.size:
        return f"sizes {a.size} and {b.size}"
    return ImageChops.difference(a, b).getbbox()
