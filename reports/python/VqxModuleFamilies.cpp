// The data accessors of the module "vqx", one source part per instrument
// family, and the controls part with its sample objects.
#include "reports/python/VqxModule.h"

namespace NVqx {

const char* const kSampleInfoSource = R"PY(
_VQX_ERROR_SAMPLEINFO_NUMBER = "Sample (overlay_number=%s) was not expected in vqx.sample_information; overlay_number should be between 0 and %d." % ("%s", _MAX_OVERLAYS)
_VQX_ERROR_SAMPLEINFO_KEYWORD = "Unidentified item keyword in vqx.sample_information.\nCall vqx.sample_information() with no arguments to see the available keywords."
_VQX_ERROR_MATERIAL_PROPERTY = "the material property '%s' is not available"


def _SampleNumber(value, low, high):
    n = int(value)
    if n < low or n > high:
        raise ValueError(value)
    return n


def sample_information(item='', sample_number=0):
    try:
        n = _SampleNumber(sample_number, 0, _MAX_OVERLAYS)
    except Exception:
        raise VqxException(_VQX_ERROR_SAMPLEINFO_NUMBER % str(sample_number))
    try:
        info = _param["SampleInfo"][n]
        if item == '' or item is None:
            return list(info.keys())
        if item in info:
            return info[item]
    except VqxException:
        raise
    except Exception:
        raise VqxException(_VQX_ERROR_SAMPLEINFO_KEYWORD)
    raise VqxException(_VQX_ERROR_ITEM_UNAVAILABLE % ("sample_information", item))


def material_properties(property='', sample_number=0):
    _CheckType([_VQX_TYPE_HGPOROSIMETRY, _VQX_TYPE_PYCNOMETRY, _VQX_TYPE_PARTICLE_SIZING])
    props = _param["MaterialProperties"][int(sample_number)]
    if property == '' or property is None:
        return list(props.keys())
    if property in props:
        return props[property]
    raise VqxException(_VQX_ERROR_MATERIAL_PROPERTY % property)
)PY";

const char* const kGasAdsSource = R"PY(
_VQX_ERROR_ISOTHERM_PRESSTYPE = "Isotherm (press_type='%s') was not expected in vqx.isotherm; press_type is 'rel' or 'abs'."
_VQX_ERROR_ISOTHERM_NUMBER = "Isotherm (sample_number=%s) was not expected in vqx.isotherm; sample_number should be between 0 and %d." % ("%s", _MAX_OVERLAYS)
_VQX_ERROR_OVERLAY_UNAVAILABLE = "Overlay is not available. Ensure that overlays are selected for this sample and enabled for this report."
_VQX_ERROR_OVERLAY_NUMBER = "Overlay (overlay_number=%s, press_type='%s') was not expected in vqx.overlay; overlay_number should be between 1 and %d, press_type should be 'rel' or 'abs'." % ("%s", "%s", _MAX_OVERLAYS)
_VQX_ERROR_IMPORT_NUMBER = "Imported data (import_number=%s) was not expected in vqx.imported_pore_data; import_number should be between 1 and %d. " % ("%s", _MAX_OVERLAYS)
_VQX_ERROR_ADSORPTIVE_NUMBER = "Adsorptive data (overlay_number=%s) was not expected in vqx.adsorptive_data; overlay_number should be between 0 and %d. " % ("%s", _MAX_OVERLAYS)
_VQX_ERROR_GAS_UNAVAILABLE = "The data for gas '%s' is not available."
_VQX_ERROR_GAS_PROPERTY = "The gas property '%s' is not available."
_VQX_ERROR_REPORT_NUMBER = "Identifier (sample_number=%s) was not expected in vqx.report; sample_number should be between 0 and %d. " % ("%s", _MAX_OVERLAYS)

_ISOTHERM_ITEMS = {"relative pressure": 0, "absolute pressure": 1, "quantity adsorbed": 2,
                   "quantity dosed": 3, "compressibility factor": 4, "number adsorption": 5,
                   "ambient freespace": 6, "analysis freespace": 7}


def isotherm(press_type='rel', sample_number=0, item=''):
    _CheckType([_VQX_TYPE_PHYSISORPTION])
    try:
        pt = str(press_type).lower()
    except Exception:
        pt = ''
    if (item == '' or item is None) and pt not in ('rel', 'abs'):
        raise VqxException(_VQX_ERROR_ISOTHERM_PRESSTYPE % str(press_type))
    try:
        n = _SampleNumber(sample_number, 0, _MAX_OVERLAYS)
    except Exception:
        raise VqxException(_VQX_ERROR_ISOTHERM_NUMBER % str(sample_number))
    if n == 0:
        iso = _param["Isotherm"]
    else:
        try:
            iso = _param["Overlay"][n]
        except Exception:
            raise VqxException(_VQX_ERROR_OVERLAY_UNAVAILABLE)
    if item == '' or item is None:
        p = np.array(iso[1] if pt == 'abs' else iso[0])
        return (p, np.array(iso[2]), iso[5], iso[6], iso[7], iso[8], iso[9])
    key = str(item).lower()
    if key in _ISOTHERM_ITEMS:
        i = _ISOTHERM_ITEMS[key]
        return np.array(iso[i]) if i < 5 else iso[i]
    raise VqxException(_VQX_ERROR_ITEM_UNAVAILABLE % ("isotherm", item))


def overlay(overlay_number=1, press_type='rel'):
    try:
        n = _SampleNumber(overlay_number, 1, _MAX_OVERLAYS)
    except Exception:
        raise VqxException(_VQX_ERROR_OVERLAY_NUMBER % (str(overlay_number), str(press_type)))
    return isotherm(press_type, n)


def imported_pore_data(import_number=1):
    _CheckType([_VQX_TYPE_PHYSISORPTION])
    try:
        n = _SampleNumber(import_number, 1, _MAX_OVERLAYS)
    except Exception:
        raise VqxException(_VQX_ERROR_IMPORT_NUMBER % str(import_number))
    try:
        entry = _param["Import"][n]
        name = list(entry.keys())[0]
        widths, volumes = entry[name]
        return (np.array(widths), np.array(volumes), name)
    except Exception:
        return (np.array([]), np.array([]), "")


def adsorptive_data(sample_number=0):
    _CheckType([_VQX_TYPE_PHYSISORPTION, _VQX_TYPE_CHEMISORPTION, _VQX_TYPE_DYNAMIC_CHEMISORPTION])
    try:
        n = _SampleNumber(sample_number, 0, _MAX_OVERLAYS)
    except Exception:
        raise VqxException(_VQX_ERROR_ADSORPTIVE_NUMBER % str(sample_number))
    try:
        info = _param["SampleInfo"][n]
        return (info["molecular csa"], info["hard sphere diameter"], info["density conversion factor"],
                info["molecular weight"], info["analysis gas"])
    except Exception:
        return (0.0, 0.0, 0.0, 0.0, "")


def gas_data(mnemonic='', gas_property='', return_dict=False):
    _CheckType([_VQX_TYPE_PHYSISORPTION, _VQX_TYPE_CHEMISORPTION, _VQX_TYPE_DYNAMIC_CHEMISORPTION,
                _VQX_TYPE_SELECTIVE_ADSORPTION])
    try:
        gases = [json.loads(t) for t in _param["AdsorptiveData"]]
    except Exception:
        gases = []
    if mnemonic == '' or mnemonic is None:
        return [g.get("mnemonic") for g in gases if isinstance(g, dict)]
    chosen = None
    for g in gases:
        if isinstance(g, dict) and g.get("mnemonic") == mnemonic:
            chosen = g
    if return_dict:
        if chosen is None:
            raise VqxException(_VQX_ERROR_GAS_UNAVAILABLE % mnemonic)
        return chosen
    if gas_property == '' or gas_property is None:
        return list(chosen.keys()) if chosen is not None else []
    if chosen is not None and gas_property in chosen:
        return chosen[gas_property]
    raise VqxException(_VQX_ERROR_GAS_PROPERTY % gas_property)


def report(report_name='', result='', sample_number=0):
    try:
        n = _SampleNumber(sample_number, 0, _MAX_OVERLAYS)
    except Exception:
        raise VqxException(_VQX_ERROR_REPORT_NUMBER % str(sample_number))
    try:
        data = _param["ReportData"][n]
        if report_name == '' or report_name is None:
            return list(data.keys())
        entry = data[report_name]
        if result == '' or result is None:
            return list(entry.keys())
        if result == "incremental distribution":
            try:
                widths, values = entry[result]
                return (np.array(widths), np.array(values), "incremental distribution")
            except Exception:
                return (np.array([]), np.array([]), "")
        return entry[result]
    except Exception:
        return 0.0


def scan_data(sample_number=0):
    _CheckType([_VQX_TYPE_PHYSISORPTION, _VQX_TYPE_CHEMISORPTION])
    try:
        return _param["ScanData"][int(sample_number)]
    except Exception:
        raise VqxException(_VQX_ERROR_OVERLAY_UNAVAILABLE)
)PY";

const char* const kStaticChemiSource = R"PY(
_VQX_ERROR_CHEM_BRANCH = "Isotherm (branch='%s') was not expected in vqx.chem_isotherm; branch is 'primary', 'repeat' or 'difference'."
_VQX_ERROR_CHEM_ITEM = "The argument item='%s' was not expected in vqx.chem_isotherm; allowed item is 'sample temperature'."
_VQX_ERROR_CHEM_INCOMPATIBLE = "Arguments (branch='%s') and (item='%s') are not compatible in vqx.chem_isotherm"
_VQX_ERROR_CHEM_OVERLAY_BRANCH = "Overlays (branch='%s') was not expected in vqx.chem_overlays; branch is 'primary', 'repeat' or 'difference'."
_VQX_ERROR_CHEM_OVERLAY_NUMBER = "Invalid overlay number ('%d')."
_VQX_ERROR_METALS_NUMBER = "Metals (='%s') was not expected in vqx.chem_overlays; branch is 'primary', 'repeat' or 'difference'."


def _ChemArgs(branch, item):
    try:
        b = str(branch).lower()
    except Exception:
        b = ''
    if b not in ('primary', 'repeat', 'difference'):
        raise VqxException(_VQX_ERROR_CHEM_BRANCH % str(branch))
    if item is not None and item != 'sample temperature':
        raise VqxException(_VQX_ERROR_CHEM_ITEM % str(item))
    if b == 'difference' and item is not None:
        raise VqxException(_VQX_ERROR_CHEM_INCOMPATIBLE % (str(branch), str(item)))
    return b


def _ChemBranch(iso, b, item):
    if b == 'primary':
        return (np.array(iso[0]), np.array(iso[2] if item else iso[1]))
    if b == 'repeat':
        return (np.array(iso[3]), np.array(iso[5] if item else iso[4]))
    return (np.array(iso[0]), np.array(iso[6]))


def chem_isotherm(branch='primary', item=None):
    _CheckType([_VQX_TYPE_CHEMISORPTION])
    b = _ChemArgs(branch, item)
    try:
        return _ChemBranch(_param["Isotherm"], b, item)
    except Exception:
        return (np.array([]), np.array([]))


def chem_overlay(overlay_number=1, branch='primary', item=None):
    _CheckType([_VQX_TYPE_CHEMISORPTION])
    b = _ChemArgs(branch, item)
    try:
        n = _SampleNumber(overlay_number, 1, _MAX_OVERLAYS)
    except Exception:
        raise VqxException(_VQX_ERROR_CHEM_OVERLAY_BRANCH % str(branch))
    overlays = _param.get("Overlay", {})
    if n not in overlays:
        raise VqxException(_VQX_ERROR_CHEM_OVERLAY_NUMBER % n)
    try:
        return _ChemBranch(overlays[n], b, item)
    except Exception:
        raise VqxException(_VQX_ERROR_CHEM_BRANCH % str(branch))


def metal_composition(metal='', metal_property='', sample_number=0):
    _CheckType([_VQX_TYPE_CHEMISORPTION, _VQX_TYPE_DYNAMIC_CHEMISORPTION])
    try:
        n = _SampleNumber(sample_number, 0, _MAX_OVERLAYS)
    except Exception:
        raise VqxException(_VQX_ERROR_METALS_NUMBER % str(sample_number))
    metals = _param["Metals"][n]
    if metal == '' or metal is None:
        return list(metals.keys())
    if metal not in metals:
        return []
    if metal_property == '' or metal_property is None:
        return metals[metal]
    return metals[metal][metal_property]
)PY";

const char* const kDynamicChemiSource = R"PY(
_VQX_ERROR_EXPERIMENT_NUMBER = "Experiment number (exp_num=%d, sec_num=%d) is unavailable.  NOTE: experiment numbers begin at one"

_EXPERIMENT_OLD_NAMES = {"calibrated tcd": "active gas flow rate",
                         "calibrated tcd units": "active gas flow rate units"}


def dyn_chem_experiment_all():
    _CheckType([_VQX_TYPE_DYNAMIC_CHEMISORPTION])
    return _param.get("AllExperiments", [])


def dyn_chem_experiment(exp_num, sec_num=0, item=''):
    _CheckType([_VQX_TYPE_DYNAMIC_CHEMISORPTION])
    if int(exp_num) < 1 or int(sec_num) < 0:
        raise VqxException(_VQX_ERROR_EXPERIMENT_NUMBER % (int(exp_num), int(sec_num)))
    try:
        experiment = _param["AllExperiments"][int(exp_num)][int(sec_num)]
    except Exception:
        # An experiment the sample does not hold is as unavailable as one
        # numbered below one.
        raise VqxException(_VQX_ERROR_EXPERIMENT_NUMBER % (int(exp_num), int(sec_num)))
    if item == '' or item is None:
        return experiment
    key = _EXPERIMENT_OLD_NAMES.get(item, item)
    if key in experiment:
        return experiment[key]
    raise VqxException(_VQX_ERROR_ITEM_UNAVAILABLE % ("dyn_chem_experiment", item))


def selective_adsorption():
    _CheckType([_VQX_TYPE_SELECTIVE_ADSORPTION])
    return _param.get("selective adsorption", [])
)PY";

const char* const kPorosimetrySource = R"PY(
_VQX_ERROR_INTRUSION_XAXIS = "xaxis type not recognized in vqx.intrusion or vqx.extrusion. xaxis is 'pressure' or 'diameter'  "
_VQX_ERROR_INTRUSION_CYCLE = "cycle index exceeds bounds in vqx.intrusion or vqx.extrusion"
_VQX_ERROR_MERCURY_PROPERTY = "the mercury property '%s' is not available"


def intrusion(xaxis='pressure', cycle=1):
    return intrusion_data(xaxis, 2 * (int(cycle) - 1))


def extrusion(xaxis='pressure', cycle=1):
    return intrusion_data(xaxis, 2 * (int(cycle) - 1) + 1)


def intrusion_data(xaxis, half_cycle):
    _CheckType([_VQX_TYPE_HGPOROSIMETRY])
    try:
        x = str(xaxis).lower()
    except Exception:
        x = ''
    if x not in ('pressure', 'diameter'):
        raise VqxException(_VQX_ERROR_INTRUSION_XAXIS)
    try:
        data = _param["Intrusion"][0]
        starts = list(data["start index"])
    except Exception:
        return (np.array([]), np.array([]))
    if half_cycle < 0 or half_cycle >= len(starts):
        raise VqxException(_VQX_ERROR_INTRUSION_CYCLE)
    try:
        xs = data[x]
        vs = data["volume"]
        begin = int(starts[half_cycle])
        end = int(starts[half_cycle + 1]) if half_cycle + 1 < len(starts) else len(xs)
        return (np.array(xs[begin:end]), np.array(vs[begin:end]))
    except Exception:
        return (np.array([]), np.array([]))


def mercury_properties(property='', sample_number=0):
    _CheckType([_VQX_TYPE_HGPOROSIMETRY])
    props = _param["MercuryProperties"][int(sample_number)]
    if property == '' or property is None:
        return list(props.keys())
    if property in props:
        return props[property]
    raise VqxException(_VQX_ERROR_MERCURY_PROPERTY % property)
)PY";

const char* const kParticleSizingHistory = R"PY(
# Version 0 : Prototyping.
)PY";

const char* const kParticleSizingSource = R"PY(
def _ParticleSizingValue(key):
    _CheckType([_VQX_TYPE_PARTICLE_SIZING])
    try:
        return _param[key]
    except Exception:
        _logger.exception("particle sizing data '%s' is not available" % key)
        return None


def particle_sizing_sample():
    return _ParticleSizingValue("main")


def particle_sizing_coarser():
    return _ParticleSizingValue("coarser")


def particle_sizing_finer():
    return _ParticleSizingValue("finer")


def particle_sizing_reference():
    return _ParticleSizingValue("reference")


def particle_sizing_overlay(sample_number):
    _CheckType([_VQX_TYPE_PARTICLE_SIZING])
    try:
        n = int(sample_number)
        if n < 0 or n > 7:
            return None
        return _param["overlay"][n]
    except Exception:
        _logger.exception("particle sizing overlay %s is not available" % str(sample_number))
        return None
)PY";

const char* const kPycnometrySource = R"PY(
def pycnometry_sample(sample_number=0):
    _CheckType([_VQX_TYPE_PYCNOMETRY])
    try:
        return _param["Pycnometry"][int(sample_number)]
    except Exception:
        return None


def pycnometry_cycle_data(sample_number=0, cycle_number=1):
    _CheckType([_VQX_TYPE_PYCNOMETRY])
    try:
        sample = pycnometry_sample(sample_number)
        if sample is None:
            return [None, None, None, None]
        data = sample["data"]
        i = int(cycle_number) - 1
        if i < 0 or i >= len(data["time"]):
            return [None, None, None, None]
        return [data["time"][i], data["p1"][i], data["p2"][i], data["temperature"][i]]
    except Exception:
        raise VqxException(_VQX_ERROR_PART_INVALID_ARG % "pycnometry_cycle_data")


def pycnometry_equilibration_data(sample_number=0, cycle_number=1):
    _CheckType([_VQX_TYPE_PYCNOMETRY])
    try:
        sample = pycnometry_sample(sample_number)
        i = int(cycle_number) - 1
        p1 = []
        p2 = []
        if sample is not None and i >= 0:
            data = sample["data"]
            if i < len(data.get("p1 equil", [])):
                p1 = data["p1 equil"][i]
            if i < len(data.get("p2 equil", [])):
                p2 = data["p2 equil"][i]
        return [p1, p2]
    except Exception:
        raise VqxException(_VQX_ERROR_PART_INVALID_ARG % "pycnometry_equilibration_data")
)PY";

const char* const kControlsSource = R"PY(
_VQX_ERROR_CONTROL_CREATE_SET = "Error creating control set."
_VQX_ERROR_CONTROL_NO_DATA = "Error:  No control data was passed to add."
_VQX_ERROR_CONTROL_NO_SET = "Could not access a set of controls when controls.add() was called.  Create a named set of controls before adding a control."
_VQX_ERROR_CONTROL_NO_ID = "Error creating control:  A unique id is required."
_VQX_ERROR_CONTROL_BAD_SET = "Error creating control:  The control set is uninterpretable."
_VQX_ERROR_CONTROL_BAD_VALUE = "Error creating control:  In improper value was supplied"
_VQX_ERROR_CONTROL_SAMPLE_TYPE = "Can not identify sample of type: %s."
_VQX_ERROR_CONTROL_SAMPLE = "Error creating sample object."
_VQX_ERROR_CONTROL_NOT_FOUND = "Error getting control value:  The control id %s was not found."
_VQX_ERROR_CONTROL_ID_TYPE = "Error getting control value:  The control id must be a string."
_VQX_ERROR_CONTROL_NO_RESULT = "Error getting control value:  requested control ID did not return a result."
_VQX_ERROR_CONTROL_LIST = "Error accessing the control list from the application."
_VQX_ERROR_SAMPLE_DATA = "Error accessing sample data."


class Sample(object):
    def __init__(self, d=None):
        self._d = d if d is not None else {}

    def ok(self):
        return len(self._d) > 0


class PhysisorptionSample(Sample):
    def adsorption(self):
        if "relative pressure" not in self._d:
            raise VqxException(_VQX_ERROR_SAMPLE_DATA)
        return {"relative pressure": self._d["relative pressure"],
                "quantity adsorbed": self._d.get("quantity adsorbed")}


class MercurySample(Sample):
    def intrusion(self):
        if "start index" not in self._d or "pressure" not in self._d:
            raise VqxException(_VQX_ERROR_SAMPLE_DATA)
        starts = self._d["start index"]
        out = {"pressure": self._d["pressure"], "diameter": self._d.get("diameter"),
               "volume": self._d.get("volume")}
        if len(starts) > 1:
            end = int(starts[1])
            out = dict((k, (v[:end] if v is not None else v)) for k, v in out.items())
        return out


class control(object):
    """Sets of dialog controls of the multi-type report."""

    def __init__(self, set_id='controls'):
        try:
            _control.append({"set id": set_id, "control set": []})
        except Exception:
            raise VqxException(_VQX_ERROR_CONTROL_CREATE_SET)

    @staticmethod
    def add(newcontrol=None):
        if not newcontrol:
            raise VqxException(_VQX_ERROR_CONTROL_NO_DATA)
        if len(_control) == 0:
            raise VqxException(_VQX_ERROR_CONTROL_NO_SET)
        if "id" not in newcontrol:
            raise VqxException(_VQX_ERROR_CONTROL_NO_ID)
        try:
            _control[-1]["control set"].append(newcontrol)
        except Exception:
            raise VqxException(_VQX_ERROR_CONTROL_BAD_SET)
        return control

    @staticmethod
    def add_numeric(type='double', id='', label='', value=None, units='', minval=None, maxval=None):
        return control.add({"type": "numeric", "subtype": type, "id": id, "label": label, "value": value,
                            "units": units, "min": minval, "max": maxval})

    @staticmethod
    def add_static(type='text', id='', value=''):
        return control.add({"type": "static", "subtype": type, "id": id, "value": value})

    @staticmethod
    def add_checkbox(id='', value=True):
        return control.add({"type": "checkbox", "id": id, "value": value})

    @staticmethod
    def add_fileselect(id='', value='', label='Select file...', default_description=''):
        return control.add({"type": "file select", "id": id, "value": value, "label": label,
                            "default description": default_description})

    @staticmethod
    def add_checklistbox(id='', value=None, label='Select Reports'):
        return control.add({"type": "listbox", "subtype": "checklist", "id": id,
                            "value": [] if value is None else value, "label": label})

    @staticmethod
    def add_subdialog(id='', modal=True, label='range', value=None, controls=''):
        return control.add({"type": "subdialog", "modal": modal, "controls": controls, "id": id,
                            "label": label, "value": value if value else label})

    @staticmethod
    def add_textedit(id='', value=''):
        control.add({"type": "text", "id": id, "value": value})

    @staticmethod
    def add_dftmodel(id='', sample_id=''):
        control.add({"type": "dft model", "id": id, "sample id": sample_id, "value": {}})

    @staticmethod
    def add_xbars(id='', type='range', value=None):
        if value is None:
            v = (None, None)
        else:
            try:
                if len(value) < 2:
                    return control
                v = (None if value[0] is None else float(value[0]),
                     None if value[1] is None else float(value[1]))
            except Exception:
                raise VqxException(_VQX_ERROR_CONTROL_BAD_VALUE)
        return control.add({"type": "xbar", "subtype": type, "id": id, "value": v})

    @staticmethod
    def add_sample(id='', type='', label='', default_description=''):
        if type not in ("physisorption", "mercury"):
            raise VqxException(_VQX_ERROR_CONTROL_SAMPLE_TYPE % type)
        return control.add({"type": "sample", "subtype": type, "id": id, "value": {}, "label": label,
                            "default description": default_description})

    @staticmethod
    def getcontrol(ctrl_id):
        try:
            for s in _control:
                for c in s["control set"]:
                    if c.get("id") == ctrl_id:
                        return c
        except Exception:
            raise VqxException(_VQX_ERROR_CONTROL_NOT_FOUND % str(ctrl_id))
        return {}

    @staticmethod
    def getvalue(ctrl_id):
        if not isinstance(ctrl_id, str):
            raise VqxException(_VQX_ERROR_CONTROL_ID_TYPE)
        c = control.getcontrol(ctrl_id)
        if not c:
            raise VqxException(_VQX_ERROR_CONTROL_NO_RESULT)
        if c.get("type") == "sample":
            if c.get("subtype") == "physisorption":
                return PhysisorptionSample(c.get("value"))
            if c.get("subtype") == "mercury":
                return MercurySample(c.get("value"))
            raise VqxException(_VQX_ERROR_CONTROL_SAMPLE_TYPE % str(c.get("subtype")))
        return c.get("value")

    @staticmethod
    def is_print_mode():
        return _param["notify"]["do print"]

    @staticmethod
    def done():
        import ast
        notify = _param.get("notify", {})
        state = str(notify.get("save directory", "")) + str(notify.get("save name", "")) + ".pyrpt"
        parameters = None
        if notify.get("do read state", False) and path.isfile(state):
            # A literal only, never code, and no more of it than a script
            # file may hold; anything else reads as no saved state.
            try:
                if path.getsize(state) <= 1048576:
                    with open(state) as f:
                        text = f.read(1048577)
                    if len(text) <= 1048576:
                        parameters = ast.literal_eval(text)["parameters"]
            except Exception:
                parameters = None
        if parameters is None:
            parameters = _param.get("control", [])
        try:
            for entry in parameters:
                if "control set" not in entry:
                    continue
                for saved in entry["control set"]:
                    target = control.getcontrol(saved["id"])
                    if target:
                        target["value"] = saved["value"]
        except VqxException:
            raise
        except Exception:
            raise VqxException(_VQX_ERROR_CONTROL_LIST)
        if notify.get("do write state", False):
            with open(state, "w") as f:
                f.write(pp.pformat({"report id": "unified method", "report version": "1.0",
                                    "parameters": list(_control)}, indent=1, width=100000))
        return control
)PY";

}  // namespace NVqx
