"""Headless Chromium driven through the DevTools protocol over a pipe (--remote-debugging-pipe), with
nothing but the standard library: pages on the real clock, the network throttled or cut, service
workers seen as they start.

    with Browser(command) as b:
        page = b.new_page()
        page.send("Page.navigate", url=...)
"""
import base64
import fcntl
import json
import os
import subprocess
import threading
import time


class ProtocolError(Exception):
    pass


class Session:
    """One target (a page or a service worker) of the browser, attached with a flat session."""

    def __init__(self, browser, session_id, kind):
        self.browser, self.id, self.kind = browser, session_id, kind

    def send(self, method, timeout=60, **params):
        return self.browser.send(method, session=self.id, timeout=timeout, **params)

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression (a promise is waited for)."""
        r = self.send("Runtime.evaluate", timeout=timeout, expression=expression, awaitPromise=True,
                      returnByValue=True)
        if "exceptionDetails" in r:
            raise ProtocolError("%s: %s" % (expression, r["exceptionDetails"].get("exception", {})
                                            .get("description", r["exceptionDetails"].get("text"))))
        return r["result"].get("value")

    def wait_for(self, expression, timeout, step=0.05):
        """Polls a JavaScript expression until it is truthy; its value, or None past `timeout` s."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.evaluate(expression, timeout=max(1, deadline - time.time()))
            except ProtocolError:
                value = None  # a page in the middle of navigating
            if value:
                return value
            time.sleep(step)
        return None

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


class Browser:
    """Chromium started with `command` (its binary and flags) and --remote-debugging-pipe. Every
    service worker the browser starts is attached and given the network conditions the pages have,
    and each target's finished downloads are kept: (session kind, url, bytes on the wire)."""

    def __init__(self, command):
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()
        # Chromium reads commands on fd 3 and writes answers on fd 4: bash puts the pipe's ends
        # there (moved above 9 first, so that none of them is 3 or 4 already).
        ends = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_child_r, from_child_w)]
        for fd in (to_child_r, from_child_w):
            os.close(fd)
        shell = 'exec "$@" 3<&%d 4>&%d %d<&- %d>&-' % (ends[0], ends[1], ends[0], ends[1])
        self.proc = subprocess.Popen(["bash", "-c", shell, "bash"] + command + ["--remote-debugging-pipe"],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, pass_fds=ends)
        for fd in ends:
            os.close(fd)
        self._lock = threading.Condition()
        self._next = 0
        self._answers = {}
        self.events = []
        self.sessions = {}
        self.conditions = None  # the network conditions every target gets
        self.finished = []      # (kind, url, encodedDataLength)
        self.responses = {}     # requestId: the response's url, mimeType, headers, fromServiceWorker
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # A service worker waits at its start until it has the pages' network conditions.
        self.send("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=True, flatten=True)

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_child, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self._lock:
                        self._answers[message["id"]] = message
                        self._lock.notify_all()
                else:
                    self._event(message)
        with self._lock:
            self._lock.notify_all()

    def _event(self, message):
        method, params = message.get("method"), message.get("params", {})
        session = self.sessions.get(message.get("sessionId"))
        if method == "Target.attachedToTarget":
            kind = params["targetInfo"]["type"]
            s = self.sessions.setdefault(params["sessionId"], Session(self, params["sessionId"], kind))
            if kind == "service_worker":
                threading.Thread(target=self._watch, args=(s,), daemon=True).start()
            elif params.get("waitingForDebugger"):
                threading.Thread(target=self._run, args=(s,), daemon=True).start()
        elif method == "Network.loadingFinished" and session:
            url = self.responses.get(params["requestId"], {}).get("url", "")
            self.finished.append((session.kind, url, params["encodedDataLength"]))
        elif method == "Network.responseReceived" and session:
            self.responses[params["requestId"]] = dict(params["response"], kind=session.kind)
        with self._lock:
            self.events.append(message)
            self._lock.notify_all()

    def _watch(self, session):
        try:
            session.send("Network.enable")
            if self.conditions:
                session.send("Network.emulateNetworkConditions", **self.conditions)
            session.send("Runtime.runIfWaitingForDebugger")
        except ProtocolError:
            pass

    def _run(self, session):
        try:
            session.send("Runtime.runIfWaitingForDebugger")
        except ProtocolError:
            pass

    def send(self, method, session=None, timeout=60, **params):
        with self._lock:
            self._next += 1
            n = self._next
        message = {"id": n, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_child, json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        with self._lock:
            while n not in self._answers:
                left = deadline - time.time()
                if left <= 0 or self.proc.poll() is not None:
                    raise ProtocolError("%s: no answer in %d s" % (method, timeout))
                self._lock.wait(min(left, 0.5))
            answer = self._answers.pop(n)
        if "error" in answer:
            raise ProtocolError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def console(self):
        """Every console line the pages wrote so far."""
        return [" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"].get("args", []))
                for e in list(self.events) if e.get("method") == "Runtime.consoleAPICalled"]

    def new_page(self):
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        sid = self.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = self.sessions.setdefault(sid, Session(self, sid, "page"))
        page.send("Page.enable")
        page.send("Network.enable")
        page.send("Runtime.enable")
        return page

    def set_network(self, page, offline=False, latency=0, down=-1, up=-1):
        """Network conditions for the page and every service worker (bytes per second; -1: no limit)."""
        self.conditions = dict(offline=offline, latency=latency, downloadThroughput=down, uploadThroughput=up)
        for s in list(self.sessions.values()):
            if s is page or s.kind == "service_worker":
                try:
                    s.send("Network.emulateNetworkConditions", **self.conditions)
                except ProtocolError:
                    pass

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except (ProtocolError, OSError):
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        for fd in (self._to_child, self._from_child):
            try:
                os.close(fd)
            except OSError:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
