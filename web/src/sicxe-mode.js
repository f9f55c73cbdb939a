// SIC/XE highlighting: label, operation, directive, the operand's #, @ and = marks, names,
// numbers, C'..' and X'..' constants, and comments (a line that begins with '.', and whatever
// follows the operand). The operations are the current operation table's, which the page sets.
import { StreamLanguage } from '@codemirror/language';

const DIRECTIVES = new Set(['START', 'END', 'BYTE', 'WORD', 'RESB', 'RESW', 'EQU', 'BASE', 'NOBASE', 'LTORG', 'ORG',
  'USE', 'CSECT', 'EXTDEF', 'EXTREF']);
// Operations that take no operand: what follows them is a comment.
const NO_OPERAND = new Set(['RSUB', 'LTORG', 'NOBASE', 'FIX', 'FLOAT', 'HIO', 'NORM', 'SIO', 'TIO']);

let operations = new Set();
/// The operation table's mnemonics, from the grid the core hands over.
export function setOperations(names) {
  operations = new Set(names.map((n) => n.trim().toUpperCase()).filter(Boolean));
}

function known(word) {
  const w = word.toUpperCase().replace(/^\+/, '');
  return operations.has(w) || DIRECTIVES.has(w);
}

const WORD = /^[^\s]+/;

function operationToken(word) {
  return DIRECTIVES.has(word.toUpperCase()) ? 'meta' : 'keyword';
}

export const sicxe = StreamLanguage.define({
  name: 'sicxe',
  startState: () => ({ field: 'label', operation: '', started: false, lastWasJoin: false }),
  token(stream, state) {
    if (stream.sol()) {
      state.field = 'label';
      state.operation = '';
      state.started = false;
      state.lastWasJoin = false;
      if (stream.peek() === '.') {
        stream.skipToEnd();
        return 'comment';
      }
    }
    if (state.field === 'comment') {
      stream.skipToEnd();
      return 'comment';
    }
    if (stream.eatSpace()) {
      if (state.field === 'label') state.field = 'operation';
      else if (state.field === 'operand' && state.started) {
        // A blank next to a comma or an operator belongs to the operand; any other ends it.
        const next = stream.peek();
        if (!state.lastWasJoin && next && !/[,+\-*/]/.test(next)) state.field = 'comment';
      }
      return null;
    }
    if (state.field === 'label') {
      const word = stream.match(WORD)[0];
      const rest = stream.string.slice(stream.pos).trim().split(/\s+/)[0] || '';
      // A first field that names an operation, with no operation after it, is the operation.
      if (known(word) && !known(rest)) {
        state.field = NO_OPERAND.has(word.toUpperCase().replace(/^\+/, '')) ? 'comment' : 'operand';
        return operationToken(word.replace(/^\+/, ''));
      }
      state.field = 'operation';
      return 'labelName';
    }
    if (state.field === 'operation') {
      const word = stream.match(WORD)[0];
      state.field = NO_OPERAND.has(word.toUpperCase().replace(/^\+/, '')) ? 'comment' : 'operand';
      return known(word) ? operationToken(word.replace(/^\+/, '')) : 'invalid';
    }
    // the operand
    state.started = true;
    state.lastWasJoin = false;
    if (stream.match(/^[CcXx]'[^']*'?/)) return 'string';
    if (stream.match(/^[#@=]/)) return 'operator';
    if (stream.match(/^[,+\-*/()]/)) {
      state.lastWasJoin = true;
      return 'punctuation';
    }
    if (stream.match(/^(0x[0-9A-Fa-f]+|[0-9]+)\b/)) return 'number';
    if (stream.match(/^[A-Za-z_$][\w$]*/)) return 'variableName';
    stream.next();
    return null;
  },
});
