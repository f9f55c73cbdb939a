// A pass's products as the core hands them (web/bridge/Bridge.cpp) made into what the page shows:
// the big texts come as UTF-8 bytes and become strings here, the big tables come in compact form
// and become rows of cells, and a product the pass left as it was comes as null and is the one
// the page was handed before.
const decoder = new TextDecoder();

/// {titles, columns, cells, ends} (every cell one after another, each one's end in the decoded
/// text) as {titles, rows}.
function gridOf({ titles, columns, cells, ends }) {
  const text = decoder.decode(cells);
  const rows = new Array(ends.length / columns);
  let begin = 0;
  for (let r = 0, i = 0; r < rows.length; ++r) {
    const row = new Array(columns);
    for (let c = 0; c < columns; ++c, ++i) {
      row[c] = text.slice(begin, ends[i]);
      begin = ends[i];
    }
    rows[r] = row;
  }
  return { titles, rows };
}

/// Adds products (by name) to result, keeping in kept what each one is now.
export function unpackProducts(result, products, kept) {
  for (const [key, value] of Object.entries(products)) {
    if (value === null) result[key] = kept[key];
    else if (value instanceof Uint8Array) result[key] = kept[key] = decoder.decode(value);
    else if (value.cells instanceof Uint8Array) result[key] = kept[key] = gridOf(value);
    else result[key] = kept[key] = value;
  }
  return result;
}
