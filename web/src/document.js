// The open source as a document: its name, the encoding and line ends it was read with (a save
// gives the same bytes back), whether it changed since it was opened or saved; kept in the
// browser's storage on every change, so a closed tab or a crash loses nothing.
import { callCore } from './core.js';

const STORE = 'sicxe.source';
// Typing is not held up by writing a source of megabytes to storage at every key.
const KEEP_AFTER_MS = 300;

export class SourceDocument {
  constructor() {
    this.name = 'Noname01.sxe';
    this.encoding = 'cp949';
    this.lineBreak = 'crlf';
    this.modified = false;
    this.pending = null;
    this.timer = 0;
    window.addEventListener('pagehide', () => this.flush());
  }

  /// A file's bytes through the core's source reader: {ok, text} or {ok: false, problem}.
  async open(name, bytes) {
    const decoded = await callCore('decodeSource', bytes);
    if (!decoded.ok) return decoded;
    this.name = name;
    this.encoding = decoded.encoding;
    this.lineBreak = decoded.lineBreak;
    this.modified = false;
    return decoded;
  }

  reset(name) {
    this.name = name;
    this.encoding = 'cp949';
    this.lineBreak = 'crlf';
    this.modified = false;
  }

  /// The text as the file's bytes: {ok, bytes} or {ok: false, problem}; nothing is replaced.
  async encode(text) {
    return callCore('encodeSource', text, this.encoding, this.lineBreak);
  }

  /// The text changed: the document is modified, and the text is kept in the browser's storage
  /// a moment after the last change (text() gives it), and at once when the page goes away.
  changed(text) {
    this.modified = true;
    this.pending = text;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), KEEP_AFTER_MS);
  }

  saved(text, name = this.name) {
    this.name = name;
    this.modified = false;
    this.pending = () => text;
    this.flush();
  }

  flush() {
    clearTimeout(this.timer);
    if (!this.pending) return;
    const text = this.pending();
    this.pending = null;
    try {
      localStorage.setItem(STORE, JSON.stringify({ name: this.name, encoding: this.encoding,
        lineBreak: this.lineBreak, modified: this.modified, text }));
    } catch {
      // storage full or refused (a private window): the editor still holds the text
    }
  }

  /// The text kept by an earlier visit, or null; the document takes its name and state.
  restore() {
    let kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(STORE) || 'null');
    } catch {
      return null;
    }
    if (!kept || typeof kept.text !== 'string') return null;
    Object.assign(this, { name: kept.name, encoding: kept.encoding, lineBreak: kept.lineBreak,
      modified: Boolean(kept.modified) });
    return kept.text;
  }
}

/// Offers bytes to the user as a download named name.
export function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
