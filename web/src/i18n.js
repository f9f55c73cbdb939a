// Korean and English: the texts of tools/texts.py by name. The page follows ?lang=, then the
// switch the user last chose, then the browser's language.
import texts from 'virtual:texts';

const STORE = 'sicxe.lang';
let language = 'ko';

export function chooseLanguage() {
  const asked = new URLSearchParams(location.search).get('lang');
  if (asked === 'ko' || asked === 'en') return asked;
  const chosen = localStorage.getItem(STORE);
  if (chosen === 'ko' || chosen === 'en') return chosen;
  return (navigator.language || '').toLowerCase().startsWith('ko') ? 'ko' : 'en';
}

export function currentLanguage() {
  return language;
}

/// The text named name in the page's language.
export function t(name) {
  return texts[language][name] ?? texts.ko[name] ?? name;
}

/// A text the core wrote (a title, a whole message) in the page's language: the core speaks the
/// language it was last told, and a text that is one of the named texts, in either language, has
/// its form in the other (pieces of a longer text, a blank or a letter, are not texts of their own).
const byText = new Map([...Object.entries(texts.en), ...Object.entries(texts.ko)]
  .filter(([, text]) => text.trim().length >= 2).map(([name, text]) => [text, name]));
export function coreText(text) {
  const name = byText.get(text);
  return name ? t(name) : text;
}

/// Sets the language and rewrites every element that names its text: data-text for its content,
/// data-label for its accessible name, data-title for its tooltip.
export function setLanguage(lang, remember = false) {
  language = lang;
  if (remember) localStorage.setItem(STORE, lang);
  document.documentElement.lang = lang;
  for (const el of document.querySelectorAll('[data-text]')) el.textContent = t(el.dataset.text);
  for (const el of document.querySelectorAll('[data-label]')) el.setAttribute('aria-label', t(el.dataset.label));
  for (const el of document.querySelectorAll('[data-title]')) el.title = t(el.dataset.title);
}
