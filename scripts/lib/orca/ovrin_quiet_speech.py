# SPDX-License-Identifier: MIT
"""A speech server for Orca that says nothing, for scripts/orca-check.

Orca logs every utterance as "SPEECH OUTPUT: ..." in its debug file before it hands it to the
server, so a silent server leaves the log as it is and spares Orca the attempts to start a
synthesiser on a machine without sound. The debug file is written in blocks; the wrapper below
flushes it after each line, so that the check can read what was spoken while Orca runs.
"""

from orca import debug
from orca import speechserver

_println = debug.println


def _println_flushed(level, text="", timestamp=False):
    _println(level, text, timestamp)
    if debug.debugFile is not None:
        debug.debugFile.flush()


debug.println = _println_flushed


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "ovrin quiet speech"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ["ovrin quiet speech", "quiet"]

    def getVoiceFamilies(self):
        return []

    def getOutputModule(self):
        return "quiet"

    def setOutputModule(self, module):
        pass

    def speakCharacter(self, character, acss=None):
        pass

    def speakKeyEvent(self, event, acss=None):
        pass

    def speak(self, text=None, acss=None, interrupt=True):
        pass

    def speakUtterances(self, utteranceList, acss=None, interrupt=True):
        pass

    def sayAll(self, utteranceIterator, progressCallback):
        pass

    def stop(self):
        pass

    def shutdown(self):
        pass

    def reset(self, text=None, acss=None):
        pass
