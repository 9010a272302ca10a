// SPDX-License-Identifier: MIT
// The JavaScript half of the WebHID transport (WebHidTransport.cpp calls into it). One entry per
// top-level collection of each granted reader, as hidapi lists them; the report lengths come from
// the collection's report items, the longest report of a kind plus the report ID byte.
"use strict";

(() => {
  const READER = { vendorId: 0x5131, productId: 0x2007 };

  // The chooser offers the reader's vendor-defined collections (usage pages 0xFF00 to 0xFFFF);
  // the browser keeps keyboard collections out of reach anyway.
  const FILTERS = [
    { vendorId: READER.vendorId, productId: READER.productId, usagePage: 0xff00 },
    { vendorId: READER.vendorId, productId: READER.productId },
  ];

  function bitsOf(report) {
    return (report.items || []).reduce((sum, item) => sum + item.reportSize * item.reportCount, 0);
  }

  function lengthOf(reports) {
    if (!reports || reports.length === 0) return 0;
    const longest = Math.max(...reports.map((r) => Math.ceil(bitsOf(r) / 8)));
    return longest + 1;
  }

  function lengthsOf(collection) {
    const kinds = ["inputReports", "outputReports", "featureReports"];
    let numbered = false;
    const all = (c, kind) => {
      const own = c[kind] || [];
      return own.concat(...(c.children || []).map((child) => all(child, kind)));
    };
    const per = kinds.map((kind) => {
      const reports = all(collection, kind);
      if (reports.some((r) => r.reportId !== 0)) numbered = true;
      return lengthOf(reports);
    });
    return { input: per[0], output: per[1], feature: per[2], numbered };
  }

  function openErrorCode(error) {
    const name = error && error.name;
    if (name === "NotFoundError" || name === "InvalidStateError") return 1;
    if (name === "NotAllowedError" || name === "SecurityError") return 2;
    return 3;
  }

  const hid = {
    backend: null, // navigator.hid, or the stand-in
    entries: [],
    lastError: "",
    onEvent: () => {},

    use(backend) {
      this.backend = backend;
      if (!backend) return;
      backend.addEventListener("connect", (e) => this.onEvent("connect", e.device));
      backend.addEventListener("disconnect", (e) => {
        for (const entry of this.entries) {
          if (entry.device === e.device) entry.gone = true;
        }
        this.onEvent("disconnect", e.device);
      });
    },

    // The browser's chooser; needs the user's click. Cancelling it is no error: Find then looks
    // at the readers granted before.
    async request() {
      if (!this.backend) return [];
      try {
        return await this.backend.requestDevice({ filters: FILTERS });
      } catch (error) {
        this.lastError = String(error);
        return [];
      }
    },

    async enumerate(vendorId, productId) {
      if (!this.backend) {
        this.lastError = "this browser has no WebHID";
        return -1;
      }
      try {
        const devices = await this.backend.getDevices();
        this.entries = [];
        for (const device of devices) {
          if (device.vendorId !== vendorId || device.productId !== productId) continue;
          const collections = device.collections.length ? device.collections : [{}];
          for (const collection of collections) {
            this.entries.push({ device, collection, queue: [], waiter: null, listener: null, gone: false });
          }
        }
        return this.entries.length;
      } catch (error) {
        this.lastError = String(error);
        return -1;
      }
    },

    field(index, name) {
      if (name === "lastError" || index < 0) return this.lastError;
      const entry = this.entries[index];
      if (!entry) return "";
      const d = entry.device;
      switch (name) {
        case "vendorId": return d.vendorId;
        case "productId": return d.productId;
        case "usagePage": return entry.collection.usagePage || 0;
        case "usage": return entry.collection.usage || 0;
        case "productName": return d.productName || "";
        default: return "";
      }
    },

    lengths(index) {
      const entry = this.entries[index];
      if (!entry) {
        this.lastError = "no WebHID device webhid:" + index;
        return null;
      }
      return lengthsOf(entry.collection);
    },

    async open(index) {
      const entry = this.entries[index];
      if (!entry || entry.gone) {
        this.lastError = "the reader is no longer there";
        return 1;
      }
      try {
        if (!entry.device.opened) await entry.device.open();
      } catch (error) {
        this.lastError = String(error);
        return openErrorCode(error);
      }
      entry.queue = [];
      entry.listener = (event) => {
        if (event.device !== entry.device) return;
        const bytes = new Uint8Array(event.data.byteLength + 1);
        bytes[0] = event.reportId;
        bytes.set(new Uint8Array(event.data.buffer, event.data.byteOffset, event.data.byteLength), 1);
        if (entry.waiter) {
          const w = entry.waiter;
          entry.waiter = null;
          w(bytes);
        } else {
          entry.queue.push(bytes);
        }
      };
      entry.device.addEventListener("inputreport", entry.listener);
      return 0;
    },

    // 0 done, -1 not within the limit, -2 failed.
    async write(index, bytes, limit) {
      const entry = this.entries[index];
      if (!entry || entry.gone) {
        this.lastError = "the reader is no longer there";
        return -2;
      }
      let timer;
      const timeout = new Promise((resolve) => { timer = setTimeout(() => resolve("timeout"), limit); });
      try {
        const sent = entry.device.sendReport(bytes[0], bytes.subarray(1)).then(() => "ok");
        const outcome = await Promise.race([sent, timeout]);
        if (outcome === "timeout") {
          this.lastError = "the output report was not sent within " + limit + " ms";
          return -1;
        }
        return 0;
      } catch (error) {
        this.lastError = String(error);
        return -2;
      } finally {
        clearTimeout(timer);
      }
    },

    // One input report, report ID first; -1 none within the limit, -2 failed.
    async read(index, limit) {
      const entry = this.entries[index];
      if (!entry || entry.gone) {
        this.lastError = "the reader is no longer there";
        return -2;
      }
      if (entry.queue.length) return entry.queue.shift();
      const got = await new Promise((resolve) => {
        const timer = setTimeout(() => {
          entry.waiter = null;
          resolve(-1);
        }, limit);
        entry.waiter = (bytes) => {
          clearTimeout(timer);
          resolve(bytes);
        };
      });
      if (got === -1) this.lastError = "no input report within " + limit + " ms";
      return got;
    },

    discard(index) {
      const entry = this.entries[index];
      if (entry) entry.queue = [];
    },

    async close(index) {
      const entry = this.entries[index];
      if (!entry) return;
      if (entry.listener) entry.device.removeEventListener("inputreport", entry.listener);
      entry.listener = null;
      entry.queue = [];
      try {
        if (entry.device.opened) await entry.device.close();
      } catch (error) {
        this.lastError = String(error);
      }
    },

    // Takes back the page's permission for every granted reader.
    async forget() {
      if (!this.backend) return;
      for (const device of await this.backend.getDevices()) {
        if (device.forget) await device.forget();
      }
    },
  };

  globalThis.ovrinHid = hid;
  globalThis.ovrinLengthsOf = lengthsOf;
})();
