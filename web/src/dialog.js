// The page's message box: one OK button, in the page (a test and a screen reader see it as an
// alert dialog), and the focus back where it was when it closes.
import { t } from './i18n.js';

export function showMessage(text, title = '') {
  const back = document.activeElement;
  const box = document.createElement('div');
  box.className = 'message-box';
  box.setAttribute('role', 'alertdialog');
  box.setAttribute('aria-label', title || t('MainCaption'));
  const body = document.createElement('p');
  body.textContent = text;
  const ok = document.createElement('button');
  ok.textContent = 'OK';
  ok.addEventListener('click', () => {
    box.remove();
    if (back && back.focus) back.focus();
  });
  box.append(body, ok);
  document.body.append(box);
  ok.focus();
}
