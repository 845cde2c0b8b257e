"""Headless Chromium driven through its DevTools protocol on a pipe.

The browser reads commands on its descriptor 3 and writes replies and events on its
descriptor 4, each a JSON text ended by a NUL byte (--remote-debugging-pipe). Every wait has a
deadline; nothing sleeps a fixed time.
"""

import json
import os
import select
import subprocess
import tempfile
import time

DEADLINE_SECONDS = 60


class ProtocolError(Exception):
    pass


class Browser:
    """One browser process with a fresh profile, and its pipe."""

    def __init__(self, chromium, log_path):
        self.profile = tempfile.TemporaryDirectory(prefix="levelmap-chromium-")
        to_browser, self._commands = os.pipe()
        self._replies, from_browser = os.pipe()
        arguments = [
            chromium, "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + self.profile.name, "--force-device-scale-factor=1",
            "--remote-debugging-pipe", "about:blank",
        ]
        # Chromium's sandbox refuses to run as root.
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")

        def descriptors_3_and_4():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self._log = open(log_path, "wb")
        self.process = subprocess.Popen(
            arguments, stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
            pass_fds=(3, 4), preexec_fn=descriptors_3_and_4)
        os.close(to_browser)
        os.close(from_browser)
        self._next_id = 0
        self._buffer = b""
        self.events = []  # (sessionId or None, method, params), in arrival order

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close")
                self.process.wait(timeout=DEADLINE_SECONDS)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        os.close(self._commands)
        os.close(self._replies)
        self._log.close()
        self.profile.cleanup()

    def send(self, method, params=None, session=None):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session is not None:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._commands, data):]
        return self._next_id

    def _read_message(self, end):
        while b"\0" not in self._buffer:
            left = end - time.monotonic()
            if left <= 0:
                raise TimeoutError("no message from the browser in time")
            ready, _, _ = select.select([self._replies], [], [], left)
            if ready:
                chunk = os.read(self._replies, 1 << 20)
                if not chunk:
                    raise ProtocolError("the browser closed its pipe (exit %s)" % self.process.poll())
                self._buffer += chunk
        text, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, params=None, session=None, timeout=DEADLINE_SECONDS):
        """Sends a command and returns its result, keeping the events that come before it."""
        wanted = self.send(method, params, session)
        end = time.monotonic() + timeout
        while True:
            message = self._read_message(end)
            if message.get("id") == wanted:
                if "error" in message:
                    raise ProtocolError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(
                    (message.get("sessionId"), message["method"], message.get("params", {})))

    def wait_event(self, method, session=None, timeout=DEADLINE_SECONDS, since=0, where=None):
        """The first event of that name from events[since:] on whose parameters satisfy where (if
        given), waiting for it if need be."""
        end = time.monotonic() + timeout
        at = since
        while True:
            while at < len(self.events):
                event_session, name, params = self.events[at]
                at += 1
                if name == method and event_session == session and (where is None or where(params)):
                    return params
            message = self._read_message(end)
            if "method" in message:
                self.events.append(
                    (message.get("sessionId"), message["method"], message.get("params", {})))


class Page:
    """One tab of the browser, attached in flat mode."""

    def __init__(self, browser, width, height):
        self.browser = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call(
            "Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page.enable", "Runtime.enable", "Network.enable"):
            self.call(domain)
        self.size(width, height)

    def call(self, method, params=None):
        return self.browser.call(method, params, self.session)

    def open(self, url):
        since = len(self.browser.events)
        self.call("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", self.session, since=since)

    def evaluate(self, expression):
        reply = self.call("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in reply:
            raise ProtocolError("%s: %s" % (expression[:80], reply["exceptionDetails"]))
        return reply["result"].get("value")

    def wait_until(self, expression, what, timeout=DEADLINE_SECONDS):
        """Polls expression until it is true; its last value is in the failure. While a page is
        being left for another, its context is gone and an evaluation fails: that is "not yet"."""
        end = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except ProtocolError as error:
                if self.browser.process.poll() is not None:
                    raise
                value = error
            if value is True:
                return
            if time.monotonic() > end:
                raise TimeoutError("timed out waiting for %s (last: %r)" % (what, value))
            time.sleep(0.05)

    def requests(self):
        """The URLs of every request this tab has started so far."""
        return [params["request"]["url"] for session, name, params in self.browser.events
                if session == self.session and name == "Network.requestWillBeSent"]

    def key(self, key):
        """A key with a character, pressed and let go, as the page's keydown sees it."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "text": key})

    def tap(self, x, y):
        """A finger's tap, as a phone's touch screen gives it."""
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def size(self, width, height, mobile=False):
        """The window's size; a mobile one reads the page's viewport setting and takes touches."""
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": mobile})

    def mouse(self, kind, x, y, button="none", buttons=0):
        self.call("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": button, "buttons": buttons,
            "clickCount": 1 if button != "none" else 0})
