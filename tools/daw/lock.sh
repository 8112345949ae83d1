# Sourced by the scripts that use the work folder. One check at a time per folder: a second one
# stops at once instead of wiping or reading the folder another is using. DAWCHECK_WORK gives a
# check a folder of its own. The lock lives beside the folder, which run.sh wipes.
lock_work_folder() {
  exec 9>> "$1.lock"
  flock -n 9 || { echo "VERDICT: ERROR $1 is in use by another check (DAWCHECK_WORK names another folder)"; exit 2; }
}
