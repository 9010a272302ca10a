// SPDX-License-Identifier: MIT
// A stand-in for navigator.hid that answers like the simulated reader (ovrin-config --simulate),
// with its faults, for the demo and the browser tests. Chosen by ?standin=FAULTS (comma-separated:
// absent, denied, refuse, no-verdict, write-timeout, read-timeout, unplug, version=TEXT,
// out-len=N, in-len=N; "" or "healthy" is a healthy reader). It holds no card.
"use strict";

(() => {
  function parse(list) {
    const faults = { version: "SIM-V1.2", outLen: 65, inLen: 65 };
    for (const word of list.split(",").filter((w) => w && w !== "healthy")) {
      const [name, value] = word.split("=");
      if (name === "version") faults.version = value || "";
      else if (name === "out-len") faults.outLen = Number(value);
      else if (name === "in-len") faults.inLen = Number(value);
      else faults[name.replace(/-(.)/g, (_, c) => c.toUpperCase())] = true;
    }
    return faults;
  }

  // The reader's version text goes out in code page 936; the stand-in holds ASCII or the
  // handful of characters its tests use.
  const GBK = { "固": [0xb9, 0xcc], "件": [0xbc, 0xfe], "中": [0xd6, 0xd0] };
  function cp936(text) {
    const out = [];
    for (const ch of text) out.push(...(GBK[ch] || [ch.charCodeAt(0) < 0x80 ? ch.charCodeAt(0) : 0x3f]));
    return out;
  }

  function reportItems(length) {
    return length > 1 ? [{ reportId: 0, items: [{ reportSize: 8, reportCount: length - 1 }] }] : [];
  }

  class StandInDevice extends EventTarget {
    constructor(faults) {
      super();
      this.faults = faults;
      this.vendorId = 0x5131;
      this.productId = 0x2007;
      this.productName = "Ovrin card reader (stand-in)";
      this.opened = false;
      this.vanished = false;
      this.collections = [{
        usagePage: 0xff00, usage: 0x0001, type: 1, children: [],
        inputReports: reportItems(faults.inLen),
        outputReports: reportItems(faults.outLen),
        featureReports: [],
      }];
      this.sent = []; // every output report, report ID first, for the tests
    }

    async open() {
      if (this.faults.denied) throw new DOMException("Failed to open the device.", "NotAllowedError");
      this.opened = true;
      if (this.faults.unplug) {
        this.vanished = true;
        setTimeout(() => standIn.dispatchEvent(Object.assign(new Event("disconnect"), { device: this })), 0);
      }
    }

    async close() { this.opened = false; }
    async forget() { standIn.granted = false; this.opened = false; }

    sendReport(reportId, data) {
      if (!this.opened || this.vanished) return Promise.reject(new DOMException("Failed to write the report.", "NotAllowedError"));
      const bytes = new Uint8Array(data.byteLength + 1);
      bytes[0] = reportId;
      bytes.set(new Uint8Array(data.buffer || data, data.byteOffset || 0, data.byteLength), 1);
      if (bytes.length !== this.faults.outLen) {
        return Promise.reject(new DOMException("Failed to write the report.", "NotAllowedError"));
      }
      this.sent.push(Array.from(bytes));
      if (this.faults.writeTimeout) return new Promise(() => {});
      if (!this.faults.readTimeout) setTimeout(() => this.answer(bytes), 5);
      return Promise.resolve();
    }

    answer(report) {
      let frame = null;
      if (report[1] === 0x02 && report[2] === 0x05 && report[3] === 0x03) {
        frame = [0x02, 0x05, ...cp936(this.faults.version), 0x03];
      } else if (report[1] === 0x02 && report[2] === 0x30) {
        const wellFormed = report.length >= 12 && report[9] >= 0x31 && report[9] <= 0x37 &&
          report[10] >= 0x30 && report[10] <= 0x38 && report[11] === 0x03;
        let verdict = wellFormed && !this.faults.refuse ? 0x59 : 0x4e;
        if (this.faults.noVerdict) verdict = 0x3f;
        frame = [0x02, 0x30, verdict, 0x03];
      }
      if (!frame || this.faults.inLen < 1) return;
      const data = new Uint8Array(this.faults.inLen - 1);
      data.set(frame.slice(0, data.length));
      const event = new Event("inputreport");
      event.device = this;
      event.reportId = 0;
      event.data = new DataView(data.buffer);
      this.dispatchEvent(event);
    }
  }

  class StandInHid extends EventTarget {
    configure(list) {
      this.faults = parse(list);
      this.device = new StandInDevice(this.faults);
      this.granted = false;
    }
    async requestDevice() {
      if (this.faults.absent) return [];
      this.granted = true;
      return [this.device];
    }
    async getDevices() {
      return this.granted && !this.faults.absent && !this.device.vanished ? [this.device] : [];
    }
  }

  const standIn = new StandInHid();
  globalThis.ovrinStandIn = standIn;
})();
