#!/usr/bin/python3
"""What a screen reader finds in Vantrel, checked from the outside through AT-SPI.

Starts a virtual X server (on a free display), a private D-Bus session, the AT-SPI bus and
registry, and the application in a temporary working folder holding a small catalogue. Then,
pressing buttons through AT-SPI actions as a screen reader user would, it visits the feed, edit
mode with the program editor, the settings, the installation page and every dialog they open
(delete, category, unsaved changes, catalogue export and import, restart in another language,
close during the run, cancel the run), and on each walks the accessible tree. It fails when a control that can take the focus or be used has no name or an unknown
role, and when a page does not expose the controls it is known to have (so an empty tree
cannot pass). Every process it started is ended before it exits.

Usage: walk_accessible_tree.py --app PATH/vantrel [--language es]
"""
import argparse
import os
import pathlib
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import uuid

INNER = "VANTREL_ACCESSIBILITY_INNER"


# ---------------------------------------------------------------------------------------------
# Processes

def descendants(pid):
    """Every process below pid, from /proc."""
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        parent = int(stat.rsplit(")", 1)[1].split()[1])
        children.setdefault(parent, []).append(int(entry.name))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def end_tree(process):
    """Ends process and everything it started (its group and its descendants)."""
    if process is None or process.poll() is not None and not descendants(process.pid):
        return
    pids = [process.pid] + descendants(process.pid)
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        try:
            os.killpg(process.pid, sig)
        except (ProcessLookupError, PermissionError):
            pass
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and any(alive(pid) for pid in pids):
            time.sleep(0.05)
            if process.poll() is None:
                continue
        if not any(alive(pid) for pid in pids):
            break
    try:
        process.wait(timeout=3)
    except subprocess.TimeoutExpired:
        pass


def alive(pid):
    try:
        state = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    return state != "Z"


def start(command, **kwargs):
    return subprocess.Popen(command, start_new_session=True, stdin=subprocess.DEVNULL, **kwargs)


def free_display():
    for number in range(90, 300):
        if not os.path.exists(f"/tmp/.X{number}-lock") and \
                not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return number
    raise RuntimeError("no free X display number")


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise TimeoutError(f"timed out waiting for {what}")


# ---------------------------------------------------------------------------------------------
# The catalogue

def catalogue_ready(database):
    """Whether the application has created the catalogue's tables."""
    if not database.exists():
        return False
    try:
        connection = sqlite3.connect(f"file:{database}?mode=ro", uri=True, timeout=1)
        try:
            names = {row[0] for row in connection.execute(
                "SELECT name FROM sqlite_master WHERE type = 'table'")}
        finally:
            connection.close()
    except sqlite3.Error:
        return False
    return {"categories", "programs", "commands_execute_table"} <= names


def make_catalogue(folder, start_application):
    """Tools (Editor, Player) and Games (Slow game, whose one command runs half a minute, so
    that the run is still under way while its page and dialog are walked)."""
    # The application creates the catalogue with its schema on its first start; the rows are
    # written here once it has ended.
    database = pathlib.Path(folder, "data", "vantrel_db.sqlite")
    first = start_application()
    try:
        wait_for(lambda: catalogue_ready(database), 40, "the catalogue to be created")
    finally:
        end_tree(first)
    script = pathlib.Path(folder, "slow.sh")
    script.write_text("#!/bin/sh\nsleep 30\n")
    script.chmod(0o755)
    connection = sqlite3.connect(database)
    try:
        def insert(table, values):
            columns = [row[1] for row in connection.execute(f'PRAGMA table_info("{table}")')]
            names = [c for c in columns if c in values]
            connection.execute(
                f'INSERT INTO "{table}" ({", ".join(chr(34) + n + chr(34) for n in names)}) '
                f'VALUES ({", ".join("?" for _ in names)})', [values[n] for n in names])
        tools, games = str(uuid.uuid4()), str(uuid.uuid4())
        insert("categories", {"id": tools, "category_name": "Tools"})
        insert("categories", {"id": games, "category_name": "Games"})
        slow = str(uuid.uuid4())
        for name, category, description in (("Editor", tools, "Writes text"),
                                             ("Player", tools, None)):
            insert("programs", {"id": str(uuid.uuid4()), "fk_category_id": category,
                                "name": name, "description": description,
                                "selected_by_default": 0, "force_install": 0,
                                "program_command_storage_type": 1})
        insert("programs", {"id": slow, "fk_category_id": games, "name": "Slow game",
                            "description": None, "selected_by_default": 0, "force_install": 0,
                            "program_command_storage_type": 1})
        insert("commands_execute_table", {"id": str(uuid.uuid4()), "fk_program_id": slow,
                                          "index": 0, "executable_file": "slow.sh",
                                          "expected_exit_code": 0, "arguments": "[]"})
        connection.commit()
    finally:
        connection.close()


# ---------------------------------------------------------------------------------------------
# The walk (inside the private session)

class Walker:
    def __init__(self, pyatspi, app, spanish):
        self.pyatspi = pyatspi
        self.app = app
        self.spanish = spanish
        self.problems = []
        interactive = ("ROLE_PUSH_BUTTON", "ROLE_CHECK_BOX", "ROLE_TOGGLE_BUTTON",
                       "ROLE_COMBO_BOX", "ROLE_ENTRY", "ROLE_PASSWORD_TEXT", "ROLE_RADIO_BUTTON",
                       "ROLE_SLIDER", "ROLE_SPIN_BUTTON", "ROLE_PAGE_TAB", "ROLE_MENU_ITEM",
                       "ROLE_LINK", "ROLE_CHECK_MENU_ITEM")
        self.interactive = {getattr(pyatspi, r) for r in interactive if hasattr(pyatspi, r)}
        self.unknown = {getattr(pyatspi, r) for r in ("ROLE_UNKNOWN", "ROLE_INVALID")
                        if hasattr(pyatspi, r)}

    def text(self, english, spanish):
        return spanish if self.spanish else english

    def nodes(self):
        """Every showing node of the application's windows."""
        found = []

        def visit(node, depth):
            if node is None or depth > 60:
                return
            try:
                states = node.getState()
                showing = states.contains(self.pyatspi.STATE_SHOWING)
                count = node.childCount
            except Exception:  # a node that went away while walking
                return
            if depth > 0 and not showing:
                return
            found.append(node)
            for i in range(count):
                try:
                    visit(node.getChildAtIndex(i), depth + 1)
                except Exception:
                    pass

        visit(self.app, 0)
        return found

    def check_page(self, page, expected):
        """Names and roles of every control on the page, and the known controls present."""
        nodes = self.nodes()
        names = set()
        for node in nodes:
            try:
                role, name = node.getRole(), (node.name or "").strip()
                focusable = node.getState().contains(self.pyatspi.STATE_FOCUSABLE)
            except Exception:
                continue
            names.add(name)
            # Qt offers every item the focus action, texts included: the controls are those of an
            # interactive role, and a focusable item of no known role at all. Scroll bars never
            # take the keyboard focus here; screen readers name them by their orientation.
            if role == self.pyatspi.ROLE_SCROLL_BAR:
                continue
            if role in self.unknown and focusable:
                self.problems.append(f"{page}: a control with an unknown role named '{name}'")
                continue
            if role not in self.interactive:
                continue
            if not name:
                self.problems.append(f"{page}: a {node.getRoleName()} without a name")
        for name in expected:
            if name not in names:
                self.problems.append(f"{page}: no control named '{name}' "
                                     f"(found {sorted(n for n in names if n)[:40]})")
        return nodes

    def find(self, name, role=None, timeout=10, prefix=False):
        def look():
            for node in self.nodes():
                try:
                    node_name = node.name or ""
                    if (node_name.startswith(name) if prefix else node_name == name) and \
                            (role is None or node.getRole() == role):
                        return node
                except Exception:
                    pass
            return None
        try:
            return wait_for(look, timeout, f"a control named '{name}'")
        except TimeoutError:
            return None

    def act(self, name, role=None, prefix=False):
        """Uses the control named name as a screen reader user does: it is given the focus
        through its action and pressed with the Space key (a text of the same name beside a
        control is passed over)."""
        def usable():
            for node in self.nodes():
                try:
                    node_name = node.name or ""
                    if not (node_name.startswith(name) if prefix else node_name == name):
                        continue
                    if role is not None and node.getRole() != role:
                        continue
                    action = node.queryAction()
                    names = [action.getName(i) for i in range(action.nActions)]
                    if "Toggle" in names or "Press" in names:
                        return action, names
                except Exception:
                    pass
            return None
        try:
            action, names = wait_for(usable, 10, f"a control named '{name}' to use")
        except TimeoutError:
            self.problems.append(f"no control named '{name}' to use")
            return False
        if "SetFocus" in names:
            action.doAction(names.index("SetFocus"))
            time.sleep(0.3)
            self.pyatspi.Registry.generateKeyboardEvent(0x20, None, self.pyatspi.KEY_SYM)
        else:
            action.doAction(names.index("Press") if "Press" in names else names.index("Toggle"))
        time.sleep(0.6)
        return True

    def focus(self, name, role):
        """Gives the control named name the keyboard focus through its action."""
        node = self.find(name, role)
        if node is None:
            self.problems.append(f"no control named '{name}' to focus")
            return False
        try:
            action = node.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            action.doAction(names.index("SetFocus"))
        except Exception as error:
            self.problems.append(f"'{name}' cannot take the focus: {error}")
            return False
        time.sleep(0.3)
        return True

    def press_key(self, keysym):
        """Presses a key where the focus is."""
        self.pyatspi.Registry.generateKeyboardEvent(keysym, None, self.pyatspi.KEY_SYM)
        time.sleep(0.6)

    def type_into(self, name, text):
        """Types text at the end of the field named name, as a user does."""
        if not self.focus(name, None):
            return False
        for key in ("End",) + tuple(text):
            self.pyatspi.Registry.generateKeyboardEvent(
                0xff57 if key == "End" else ord(key), None, self.pyatspi.KEY_SYM)
            time.sleep(0.1)
        time.sleep(0.4)
        return True

    def choose_other_language(self):
        """Picks the language after (or, on the last one, before) the one shown with the arrow
        keys on the focused language chooser."""
        t = self.text
        if not self.focus(t("Language", "Idioma"), self.pyatspi.ROLE_COMBO_BOX):
            return
        question = t("Restart Vantrel?", "¿Reiniciar Vantrel?")
        for arrow in (0xff54, 0xff52):  # Down, Up
            self.pyatspi.Registry.generateKeyboardEvent(arrow, None, self.pyatspi.KEY_SYM)
            if self.find(question, timeout=3):
                time.sleep(0.5)
                return

    def run(self):
        p = self.pyatspi
        t = self.text
        edit, settings = t("Edit", "Editar"), t("Settings", "Configuración")
        back = t("Back", "Atrás")
        # The feed.
        if not self.find(t("Install (no program selected)",
                           "Instalar (ningún programa seleccionado)"), timeout=30):
            self.problems.append("feed: the install button never appeared")
        self.check_page("feed", [edit, settings, "Tools", "Games", "Editor", "Player",
                                 "Slow game"])
        if os.environ.get("VANTREL_ACCESSIBILITY_DUMP"):
            for node in self.nodes():
                try:
                    action = node.queryAction()
                    actions = [action.getName(i) for i in range(action.nActions)]
                except Exception:
                    actions = []
                print("NODE", node.getRoleName(), repr(node.name), actions)
        row = self.find("Slow game", p.ROLE_CHECK_BOX)
        if row is None:
            self.problems.append("feed: the program row is not a check box")

        # Edit mode and its dialogs.
        self.act(edit)
        self.check_page("edit mode", [t("Edit Tools", "Editar Tools"),
                                      t("Delete Tools", "Eliminar Tools"),
                                      t("Delete Editor", "Eliminar Editor")])
        self.act(t("Delete Tools", "Eliminar Tools"))
        self.check_page("delete dialog", [t("Cancel", "Cancelar"), t("Delete", "Eliminar")])
        self.act(t("Cancel", "Cancelar"), p.ROLE_PUSH_BUTTON)
        self.act(t("Edit Tools", "Editar Tools"))
        self.check_page("category dialog", [t("Cancel", "Cancelar")])
        self.act(t("Cancel", "Cancelar"), p.ROLE_PUSH_BUTTON)
        self.act("Editor", prefix=False)
        self.check_page("program editor", [
            t("Delete Editor", "Eliminar Editor"), t("New program", "Programa nuevo"),
            t("Program name", "Nombre del programa"),
            t("Description (optional)", "Descripción (opcional)"), t("Category", "Categoría"),
            t("New category", "Nueva categoría"),
            t("Forced installation", "Instalación obligatoria"),
            t("Selected by default", "Seleccionado por defecto"),
            t("Where the commands come from", "Origen de los comandos"),
            t("Save changes", "Guardar cambios"), t("Command kind", "Tipo de comando"),
            t("Add command", "Añadir comando")])
        self.act(t("New category", "Nueva categoría"))
        self.check_page("new category dialog", [t("Cancel", "Cancelar")])
        self.act(t("Cancel", "Cancelar"), p.ROLE_PUSH_BUTTON)
        # A change to the name, then another program: the question about unsaved changes.
        if self.type_into(t("Program name", "Nombre del programa"), "x"):
            self.act("Player")
            self.check_page("unsaved changes dialog", [
                t("Save your changes?", "¿Guardar los cambios?"), t("Save", "Guardar"),
                t("Discard", "Descartar"), t("Cancel", "Cancelar")])
            self.act(t("Discard", "Descartar"), p.ROLE_PUSH_BUTTON)
            if self.find(t("Save your changes?", "¿Guardar los cambios?"), timeout=2):
                self.problems.append("unsaved changes dialog: still shown after Discard")
        self.act(edit)
        if self.find(t("Delete Tools", "Eliminar Tools"), timeout=2):
            self.problems.append("edit mode: still shown after switching it off")

        # Settings.
        self.act(settings)
        self.check_page("settings", [t("Language", "Idioma"),
                                     t("Background picture", "Imagen de fondo"), back])
        self.act(t("Background picture", "Imagen de fondo"))
        self.check_page("settings with a picture", [t("Choose a picture", "Elegir una imagen")])
        self.act(t("Background picture", "Imagen de fondo"))
        self.check_page("settings, catalogue bundles", [
            t("Export the catalogue to a bundle file",
              "Exportar el catálogo a un archivo de paquete"),
            t("Import a catalogue from a bundle file",
              "Importar un catálogo desde un archivo de paquete")])
        self.act(t("Export the catalogue to a bundle file",
                   "Exportar el catálogo a un archivo de paquete"))
        self.check_page("export dialog", [
            t("All programs", "Todos los programas"), t("With files", "Con archivos"),
            t("Export…", "Exportar…"), t("Close", "Cerrar")])
        # Escape closes it (its "Close" button shares its name with the window's own).
        self.press_key(0xff1b)
        if self.find(t("With files", "Con archivos"), timeout=2):
            self.problems.append("export dialog: still shown after Escape")
        self.act(t("Import a catalogue from a bundle file",
                   "Importar un catálogo desde un archivo de paquete"))
        self.check_page("import dialog", [t("Choose a bundle…", "Elegir un paquete…"),
                                          t("Close", "Cerrar")])
        self.press_key(0xff1b)
        if self.find(t("Choose a bundle…", "Elegir un paquete…"), timeout=2):
            self.problems.append("import dialog: still shown after Escape")
        # Another language: the question whether to restart in it.
        self.choose_other_language()
        self.check_page("restart dialog", [
            t("Restart Vantrel?", "¿Reiniciar Vantrel?"),
            t("Restart now", "Reiniciar ahora"), t("Cancel", "Cancelar")])
        self.act(t("Cancel", "Cancelar"), p.ROLE_PUSH_BUTTON)
        if not self.find(t("Language", "Idioma"), p.ROLE_COMBO_BOX):
            self.problems.append("restart dialog: the language did not return after Cancel")
        self.act(back)

        # The installation page and its dialog.
        self.act("Slow game", p.ROLE_CHECK_BOX)
        self.act(t("Install 1 program", "Instalar 1 programa"))
        status = self.find(t("Installing:", "Instalando:"), p.ROLE_STATUS_BAR, prefix=True,
                           timeout=15)
        if status is None:
            self.problems.append("installation: no status bar saying the run is under way")
        self.check_page("installation", [t("Pause", "Pausar"), t("Abort", "Detener"), back,
                                         t("Installation progress",
                                           "Progreso de la instalación")])
        self.act(t("Pause", "Pausar"))
        if not self.find(t("Paused at", "En pausa al"), p.ROLE_STATUS_BAR, prefix=True):
            self.problems.append("installation: the status bar did not say paused")
        # Closing the window during the run asks first.
        self.act(t("Close", "Cerrar"), p.ROLE_PUSH_BUTTON)
        self.check_page("close during installation dialog", [
            t("Stop the installation now and close?", "¿Detener la instalación ahora y cerrar?"),
            t("No", "No"), t("Yes", "Sí")])
        self.act(t("No", "No"), p.ROLE_PUSH_BUTTON)
        self.act(t("Abort", "Detener"), p.ROLE_PUSH_BUTTON)
        self.check_page("cancel dialog", [
            t("Cancel the installation?", "¿Cancelar la instalación?"),
            t("No", "No"), t("Yes", "Sí")])
        self.act(t("Yes", "Sí"))
        if not self.find(t("Installation aborted", "Instalación cancelada"), p.ROLE_STATUS_BAR,
                         prefix=True, timeout=20):
            self.problems.append("installation: the status bar did not say aborted")
        # The command under way runs to its end (half a minute); the walk does not wait for it:
        # the application and what it started are ended below.


def inner(arguments):
    """Runs inside dbus-run-session: the AT-SPI bus, the application, the walk."""
    import gi
    gi.require_version("Atspi", "2.0")
    import pyatspi
    # The tree changes under the walk: read it afresh every time.
    if hasattr(pyatspi, "setCacheLevel") and hasattr(pyatspi, "CACHE_NONE"):
        pyatspi.setCacheLevel(pyatspi.CACHE_NONE)

    bus = start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    registry = None
    app = None
    try:
        time.sleep(0.5)
        if os.path.exists("/usr/libexec/at-spi2-registryd"):
            registry = start(["/usr/libexec/at-spi2-registryd", "--use-gnome-session"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        folder = arguments.folder
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                           LANGUAGE=arguments.language,
                           LC_ALL="es_ES.UTF-8" if arguments.language == "es" else "en_US.UTF-8",
                           XDG_CONFIG_HOME=os.path.join(folder, ".config"))
        environment.pop("QT_QPA_PLATFORMTHEME", None)
        log = open(os.path.join(folder, "app.log"), "ab")

        def start_application():
            return start([arguments.app], cwd=folder, env=environment, stdout=log,
                         stderr=subprocess.STDOUT)
        make_catalogue(folder, start_application)
        app = start_application()

        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                try:
                    if child is not None and child.get_process_id() == app.pid:
                        return child
                except Exception:
                    pass
            return None
        node = wait_for(application, 40, "the application on the accessibility bus")
        walker = Walker(pyatspi, node, arguments.language == "es")
        walker.run()
        if app.poll() is not None:
            walker.problems.append(f"the application ended with code {app.returncode}")
        for problem in walker.problems:
            print("PROBLEM:", problem)
        if walker.problems:
            sys.stdout.write(pathlib.Path(folder, "app.log").read_text(errors="replace")[-3000:])
            return 1
        print("accessible tree checked: every control named, every page complete")
        return 0
    finally:
        end_tree(app)
        end_tree(registry)
        end_tree(bus)


def outer(arguments):
    folder = tempfile.mkdtemp(prefix="vantrel-a11y-")
    xvfb = None
    try:
        display = free_display()
        xvfb = start(["Xvfb", f":{display}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{display}"), 20, "the X server")
        environment = dict(os.environ, DISPLAY=f":{display}", HOME=folder)
        environment[INNER] = "1"
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        environment.pop("AT_SPI_BUS_ADDRESS", None)
        session = start(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                         "--app", arguments.app, "--language",
                         arguments.language, "--folder", folder], env=environment)
        try:
            return session.wait(timeout=arguments.timeout)
        except subprocess.TimeoutExpired:
            print("PROBLEM: the walk did not finish in time")
            return 1
        finally:
            end_tree(session)
    finally:
        end_tree(xvfb)
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--language", default="en", choices=("en", "es"))
    parser.add_argument("--folder")
    parser.add_argument("--timeout", type=int, default=240)
    arguments = parser.parse_args()
    arguments.app = os.path.abspath(arguments.app)
    if os.environ.get(INNER):
        return inner(arguments)
    return outer(arguments)


if __name__ == "__main__":
    sys.exit(main())
